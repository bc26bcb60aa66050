#include "shell/main_window.hpp"

#include <string>

#include "core/app_identity.hpp"
#include "core/external_urls.hpp"
#include "shell/main_thread.hpp"

namespace quillory::shell {
namespace {

constexpr const char* kCloseRequestedEvent = "window-close-requested";
constexpr const char* kFocusChangedEvent = "window-focus-changed";

WebKitSettings* createSettings() {
  return webkit_settings_new_with_settings(
      "enable-page-cache", FALSE,               // one page, never navigated back to
      "javascript-can-access-clipboard", TRUE,  // copy and paste buttons of the editor
      "enable-media-stream", TRUE,              // calls in shared editing sessions
      "enable-webrtc", TRUE, "enable-back-forward-navigation-gestures", FALSE,
      // An editor's page paints fast enough in software; a GPU compositing layer per page costs
      // the web process tens of megabytes, more still where GL is emulated.
      "hardware-acceleration-policy", WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER, nullptr);
}

// GTK draws the window's title bar and frame in the theme's dark variant when asked, so the
// whole window matches the page's night mode.
void preferDarkTheme(bool dark) {
  g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", dark ? TRUE : FALSE,
               nullptr);
}

}  // namespace

MainWindow::MainWindow(WebKitWebContext* context, CommandContext& commands, bool forAutomation)
    : window_(gtk_window_new(GTK_WINDOW_TOPLEVEL)), commands_(commands) {
  WebKitSettings* settings = createSettings();
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings",
                                       settings, "user-content-manager", content,
                                       "is-controlled-by-automation", forAutomation, nullptr));
  g_object_unref(settings);
  g_object_unref(content);

  auto* window = GTK_WINDOW(window_);
  gtk_window_set_title(window, std::string(identity::kProductName).c_str());
  gtk_window_set_role(window, std::string(identity::kWindowLabel).c_str());
  gtk_window_set_default_size(window, identity::kInitialWidth, identity::kInitialHeight);
  // The minimum belongs to the page's area, which the web view fills.
  gtk_widget_set_size_request(GTK_WIDGET(view_), identity::kMinimumWidth, identity::kMinimumHeight);
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));

  // Closing is deferred so that the bridge is not destroyed while it answers the request.
  bridge_ = std::make_unique<ScriptBridge>(
      view_, commands,
      WindowControls{[this] { postToMainThread([this] { close(); }); }, preferDarkTheme});

  g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete_event_cb), this);
  g_signal_connect(window_, "focus-in-event", G_CALLBACK(on_focus_changed_cb), this);
  g_signal_connect(window_, "focus-out-event", G_CALLBACK(on_focus_changed_cb), this);
  g_signal_connect(window_, "destroy", G_CALLBACK(on_destroy_cb), this);
  g_signal_connect(view_, "close", G_CALLBACK(on_web_view_close_cb), this);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy_cb), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(on_web_process_terminated_cb), this);
}

MainWindow::~MainWindow() {
  if (window_ != nullptr) {
    g_signal_handlers_disconnect_by_data(window_, this);
    gtk_widget_destroy(window_);
  }
}

void MainWindow::showStartPage() {
  webkit_web_view_load_uri(view_, std::string(identity::kStartPage).c_str());
  gtk_widget_show_all(window_);
  gtk_window_present(GTK_WINDOW(window_));
}

void MainWindow::close() {
  if (window_ != nullptr) gtk_widget_destroy(window_);
}

// The first close request is held when the page listens for it, so that the page can save before
// it calls window.close(); any later request closes at once, even if the page never answers.
gboolean MainWindow::on_delete_event_cb(GtkWidget*, GdkEvent*, gpointer data) {
  auto* self = static_cast<MainWindow*>(data);
  if (self->closeRequestHeld_ || !self->bridge_->hasListeners(kCloseRequestedEvent)) return FALSE;
  self->closeRequestHeld_ = true;
  self->bridge_->emit(kCloseRequestedEvent, nullptr);
  return TRUE;
}

gboolean MainWindow::on_focus_changed_cb(GtkWidget*, GdkEvent* event, gpointer data) {
  auto* self = static_cast<MainWindow*>(data);
  self->bridge_->emit(kFocusChangedEvent, event->focus_change.in != 0);
  return FALSE;
}

void MainWindow::on_destroy_cb(GtkWidget*, gpointer data) {
  auto* self = static_cast<MainWindow*>(data);
  self->bridge_.reset();
  self->window_ = nullptr;
  gtk_main_quit();
}

void MainWindow::on_web_view_close_cb(WebKitWebView*, gpointer data) {
  static_cast<MainWindow*>(data)->close();
}

// Web and mail links the user follows out of the application open in the desktop's browser
// rather than replacing the application; the program never opens a second window.
gboolean MainWindow::on_decide_policy_cb(WebKitWebView*, WebKitPolicyDecision* decision,
                                         WebKitPolicyDecisionType type, gpointer data) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    return FALSE;
  }
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const bool followsLink =
      type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION ||
      webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED;
  const std::string uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const auto external = checkExternalUrl(uri);
  if (!followsLink || !external) return FALSE;

  webkit_policy_decision_ignore(decision);
  auto& opener = static_cast<MainWindow*>(data)->commands_.opener;
  runInBackground([&opener, url = *external] { static_cast<void>(opener.open(url)); });
  return TRUE;
}

void MainWindow::on_web_process_terminated_cb(WebKitWebView* view,
                                              WebKitWebProcessTerminationReason reason, gpointer) {
  // A crashed page comes back instead of leaving an empty window; its storage is on disk.
  if (reason != WEBKIT_WEB_PROCESS_TERMINATED_BY_API) webkit_web_view_reload(view);
}

}  // namespace quillory::shell
