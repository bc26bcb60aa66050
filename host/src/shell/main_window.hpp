#pragma once
// The window "main" and its web view: size limits, the page it shows, what happens when the
// user closes it, and which navigations stay inside it.

#include <memory>

#include "core/frame_sources.hpp"
#include "core/host_services.hpp"
#include "core/navigation_policy.hpp"
#include "shell/compat.hpp"
#include "shell/script_bridge.hpp"

namespace quillory::shell {

class MainWindow {
 public:
  // frames: what the page's policy lets its frames load. With forAutomation the web view is
  // created for a WebDriver session. context and commands must outlive the window.
  MainWindow(WebKitWebContext* context, CommandContext& commands, FrameSources frames,
             bool forAutomation);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  GtkWindow* window() const { return GTK_WINDOW(window_); }
  WebKitWebView* webView() const { return view_; }
  ScriptBridge& bridge() { return *bridge_; }

  void showStartPage();

 private:
  static gboolean on_delete_event_cb(GtkWidget* widget, GdkEvent* event, gpointer data);
  static gboolean on_focus_changed_cb(GtkWidget* widget, GdkEvent* event, gpointer data);
  static void on_destroy_cb(GtkWidget* widget, gpointer data);
  static void on_web_view_close_cb(WebKitWebView* view, gpointer data);
  static gboolean on_decide_policy_cb(WebKitWebView* view, WebKitPolicyDecision* decision,
                                      WebKitPolicyDecisionType type, gpointer data);
  static void on_load_changed_cb(WebKitWebView* view, WebKitLoadEvent event, gpointer data);
  static GtkWidget* on_create_cb(WebKitWebView* view, WebKitNavigationAction* action,
                                 gpointer data);
  static void on_web_process_terminated_cb(WebKitWebView* view,
                                           WebKitWebProcessTerminationReason reason, gpointer data);

  void close();
  // Decides a navigation by the core's policy, reports a refusal and hands what is to open
  // outside to the desktop; answers the verdict for the caller to apply.
  NavigationVerdict decide(WebKitNavigationAction* action, NavigationFrame frame);
  void disconnectWebView();

  GtkWidget* window_;
  WebKitWebView* view_;
  CommandContext& commands_;
  FrameSources frames_;
  std::unique_ptr<ScriptBridge> bridge_;
  bool closeRequestHeld_ = false;
};

}  // namespace quillory::shell
