/*
 * When WebKit starts an automation session, the session is labelled with the application id and
 * its three-part version, and every web view the session asks for is answered with the single view
 * given to offerWebViewToAutomation.
 */
#include "shell/automation.hpp"

#include <string>

#include "core/app_identity.hpp"

namespace quillory::shell {
namespace {

WebKitWebView* on_create_web_view_cb(WebKitAutomationSession*, gpointer view) {
  return WEBKIT_WEB_VIEW(view);
}

void on_automation_started_cb(WebKitWebContext*, WebKitAutomationSession* session, gpointer view) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, std::string(identity::kApplicationId).c_str());
  const auto* version = identity::kVersionParts;
  webkit_application_info_set_version(info, version[0], version[1], version[2]);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  // The view travels as raw user data, so it must stay alive while sessions can still ask for it.
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view_cb), view);
}

}  // namespace

void offerWebViewToAutomation(WebKitWebContext* context, WebKitWebView* view) {
  g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started_cb), view);
}

}  // namespace quillory::shell
