#include "shell/main_window.hpp"

#include <string>

#include "core/app_identity.hpp"
#include "core/url_parts.hpp"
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

NavigationTrigger triggerOf(WebKitNavigationAction* action) {
  switch (webkit_navigation_action_get_navigation_type(action)) {
    case WEBKIT_NAVIGATION_TYPE_LINK_CLICKED: return NavigationTrigger::LinkClicked;
    case WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED: return NavigationTrigger::FormSubmitted;
    case WEBKIT_NAVIGATION_TYPE_BACK_FORWARD: return NavigationTrigger::BackForward;
    case WEBKIT_NAVIGATION_TYPE_RELOAD: return NavigationTrigger::Reload;
    case WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED: return NavigationTrigger::FormResubmitted;
    case WEBKIT_NAVIGATION_TYPE_OTHER: break;
  }
  return NavigationTrigger::Other;
}

void reportRefusal(const char* what, std::string_view uri) {
  g_message("Refused %s %.*s: the window shows only the application", what,
            static_cast<int>(uri.size()), uri.data());
}

// GTK draws the window's title bar and frame in the theme's dark variant when asked, so the
// whole window matches the page's night mode.
void preferDarkTheme(bool dark) {
  g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", dark ? TRUE : FALSE,
               nullptr);
}

}  // namespace

MainWindow::MainWindow(WebKitWebContext* context, CommandContext& commands, FrameSources frames,
                       bool forAutomation)
    : window_(gtk_window_new(GTK_WINDOW_TOPLEVEL)),
      commands_(commands),
      frames_(std::move(frames)) {
  WebKitSettings* settings = createSettings();
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings",
                                       settings, "user-content-manager", content,
                                       "is-controlled-by-automation", forAutomation, nullptr));
  // Held until the window object goes, so that its handlers can be taken off the view even after
  // the view was destroyed with the window.
  g_object_ref_sink(view_);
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
  g_signal_connect(view_, "create", G_CALLBACK(on_create_cb), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(on_load_changed_cb), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(on_web_process_terminated_cb), this);
}

MainWindow::~MainWindow() {
  disconnectWebView();
  if (window_ != nullptr) {
    g_signal_handlers_disconnect_by_data(window_, this);
    gtk_widget_destroy(window_);
  }
  g_object_unref(view_);
}

// Another holder of the view (a WebDriver session) may keep it, and its signals, alive after
// the window is gone.
void MainWindow::disconnectWebView() { g_signal_handlers_disconnect_by_data(view_, this); }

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

// Focus and close events can still arrive while GTK takes the window down; from here on no
// handler of this window runs, on the window or on the view.
void MainWindow::on_destroy_cb(GtkWidget* widget, gpointer data) {
  auto* self = static_cast<MainWindow*>(data);
  g_signal_handlers_disconnect_by_data(widget, self);
  self->disconnectWebView();
  self->bridge_.reset();
  self->window_ = nullptr;
  gtk_main_quit();
}

void MainWindow::on_web_view_close_cb(WebKitWebView*, gpointer data) {
  static_cast<MainWindow*>(data)->close();
}

// Every navigation is decided by the core's policy. WebKitGTK does not say whether a navigation
// is meant for the page or for a frame in it, so what only a frame may load is let through, and
// the response of the page's own load is checked again: nothing but the application's own
// origin ever becomes the window's page.
gboolean MainWindow::on_decide_policy_cb(WebKitWebView*, WebKitPolicyDecision* decision,
                                         WebKitPolicyDecisionType type, gpointer data) {
  auto* self = static_cast<MainWindow*>(data);
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
    auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    if (!webkit_response_policy_decision_is_main_frame_main_resource(response)) return FALSE;
    const char* uri =
        webkit_uri_response_get_uri(webkit_response_policy_decision_get_response(response));
    if (uri != nullptr && isApplicationUrl(uri)) return FALSE;
    reportRefusal("to show", uri != nullptr ? uri : "");
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const auto frame = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION
                         ? NavigationFrame::NewWindow
                         : NavigationFrame::MainOrSub;
  const auto verdict = self->decide(action, frame);
  if (verdict == NavigationVerdict::Allow) {
    webkit_policy_decision_use(decision);
  } else {
    webkit_policy_decision_ignore(decision);
  }
  return TRUE;
}

// The one page that can become the window's without a response to stop: an empty one, which
// a navigation meant for a frame may turn out to be. The application comes back at once.
void MainWindow::on_load_changed_cb(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
  if (event != WEBKIT_LOAD_COMMITTED) return;
  const char* uri = webkit_web_view_get_uri(view);
  if (uri != nullptr && isApplicationUrl(uri)) return;
  reportRefusal("to show", uri != nullptr ? uri : "");
  webkit_web_view_load_uri(view, std::string(identity::kStartPage).c_str());
}

// window.open asks for a new web view; the program never opens a second window.
GtkWidget* MainWindow::on_create_cb(WebKitWebView*, WebKitNavigationAction* action, gpointer data) {
  static_cast<MainWindow*>(data)->decide(action, NavigationFrame::NewWindow);
  return nullptr;
}

NavigationVerdict MainWindow::decide(WebKitNavigationAction* action, NavigationFrame frame) {
  const std::string uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  auto decided = decideNavigation(
      {triggerOf(action), uri, frame, webkit_navigation_action_is_user_gesture(action) != FALSE},
      frames_);
  if (decided.verdict == NavigationVerdict::Refuse) {
    reportRefusal("to go to", uri);
  } else if (decided.verdict == NavigationVerdict::OpenOutside) {
    auto& opener = commands_.opener;
    runInBackground(
        [&opener, url = std::move(decided.url)] { static_cast<void>(opener.open(url)); });
  }
  return decided.verdict;
}

void MainWindow::on_web_process_terminated_cb(WebKitWebView* view,
                                              WebKitWebProcessTerminationReason reason, gpointer) {
  // A crashed page comes back instead of leaving an empty window; its storage is on disk.
  if (reason != WEBKIT_WEB_PROCESS_TERMINATED_BY_API) webkit_web_view_reload(view);
}

}  // namespace quillory::shell
