/*
 * Connects the page's scripts to the host commands. The constructor installs two document-start
 * scripts for the application's top frame: the page interface in the page's own world, and a relay
 * carrying a per-load token in a separate bridge world, where the only reply-capable message
 * handler is registered. Each message is checked against the view's current URI and parsed with
 * the token tracker. Listener and window commands are answered on the main thread; all others run
 * on a worker and reply through the main loop. Load events rotate the relay's token and drop the
 * page's listeners.
 */
#include "shell/script_bridge.hpp"

#include <algorithm>

#include "core/app_identity.hpp"
#include "core/bridge_protocol.hpp"
#include "core/command_table.hpp"
#include "core/url_parts.hpp"
#include "shell/embedded_resources.hpp"
#include "shell/main_thread.hpp"

namespace quillory::shell {
namespace {

// The result is sent as a single string built by replyEnvelope, not as a structured value.
void returnReply(JSCContext* js, WebKitScriptMessageReply* reply, const CommandResult& result) {
  JSCValue* value = jsc_value_new_string(js, replyEnvelope(result).c_str());
  webkit_script_message_reply_return_value(reply, value);
  g_object_unref(value);
}

std::string pageInterfaceScript() {
  return injectedBridgeScript({std::string(identity::kHostTag), std::string(identity::kVersion),
                               std::string(identity::kWindowLabel)},
                              bridgeScriptBody());
}

// Both scripts go to the application's own pages only, and only to their top frame; without a
// world name a script runs in the page's own world.
WebKitUserScript* topFrameScript(const std::string& source, const char* world) {
  const std::string pages = std::string(identity::kAssetOrigin) + "/*";
  const char* const allowList[] = {pages.c_str(), nullptr};
  if (world == nullptr) {
    return webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                  WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allowList, nullptr);
  }
  return webkit_user_script_new_for_world(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                          WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world,
                                          allowList, nullptr);
}

}  // namespace

ScriptBridge::ScriptBridge(WebKitWebView* view, CommandContext& context, WindowControls window)
    : view_(view),
      manager_(webkit_web_view_get_user_content_manager(view)),
      tokens_(makeBridgeToken),
      context_(context),
      window_(std::move(window)) {
  WebKitUserScript* page = topFrameScript(pageInterfaceScript(), nullptr);
  webkit_user_content_manager_add_script(manager_, page);
  // The manager keeps its own reference, so this one is dropped at once; unlike the relay, the
  // page script never changes.
  webkit_user_script_unref(page);
  // The first relay gets a token from beginLoad, so the initial load already has one.
  injectRelay(tokens_.beginLoad());

  // The handler exists in the bridge's world only: no world page script runs in, in no frame,
  // has it.
  const std::string handler(kMessageHandlerName);
  const std::string world(kBridgeWorldName);
  webkit_user_content_manager_register_script_message_handler_with_reply(manager_, handler.c_str(),
                                                                         world.c_str());
  // Connecting the detailed signal limits the callback to this handler's messages; the id is kept
  // so the destructor removes exactly this connection.
  messageHandler_ =
      g_signal_connect(manager_, ("script-message-with-reply-received::" + handler).c_str(),
                       G_CALLBACK(on_script_message_cb), this);
  loadHandler_ = g_signal_connect(view_, "load-changed", G_CALLBACK(on_load_changed_cb), this);
}

ScriptBridge::~ScriptBridge() {
  g_signal_handler_disconnect(manager_, messageHandler_);
  g_signal_handler_disconnect(view_, loadHandler_);
  // relay_ is the only script reference the bridge keeps; the page script was released in the
  // constructor.
  webkit_user_script_unref(relay_);
}

// At most one relay is installed: the old one is removed and released before a script with the new
// token is added.
void ScriptBridge::injectRelay(const std::string& token) {
  if (relay_ != nullptr) {
    webkit_user_content_manager_remove_script(manager_, relay_);
    webkit_user_script_unref(relay_);
  }
  const std::string world(kBridgeWorldName);
  relay_ = topFrameScript(bridgeRelayScript(token, bridgeRelayBody()), world.c_str());
  webkit_user_content_manager_add_script(manager_, relay_);
}

bool ScriptBridge::hasListeners(std::string_view event) const {
  // A linear scan over listener ids; several ids may name the same event.
  return std::ranges::any_of(listeners_, [&](const auto& entry) { return entry.second == event; });
}

void ScriptBridge::emit(std::string_view event, const nlohmann::ordered_json& payload) {
  // With no listener the event is dropped, not queued, so anything sent before the page listens
  // must also be kept elsewhere.
  if (!hasListeners(event)) return;
  const auto script = eventDispatchScript(event, payload);
  // No callback is given: the script's result and any error are ignored.
  webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()),
                                      nullptr, nullptr, nullptr, nullptr, nullptr);
}

bool ScriptBridge::isApplicationPage() const {
  const char* uri = webkit_web_view_get_uri(view_);
  return uri != nullptr && isApplicationUrl(uri);
}

gboolean ScriptBridge::on_script_message_cb(WebKitUserContentManager*, JSCValue* value,
                                            WebKitScriptMessageReply* reply, gpointer data) {
  auto* bridge = static_cast<ScriptBridge*>(data);
  // A message that is not a string is passed on as the empty string.
  char* text = jsc_value_is_string(value) ? jsc_value_to_string(value) : nullptr;
  bridge->answer(text != nullptr ? text : "", value, reply);
  g_free(text);
  // TRUE tells WebKit the reply is handled here, either at once or later from the worker's result.
  return TRUE;
}

void ScriptBridge::on_load_changed_cb(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  auto* bridge = static_cast<ScriptBridge*>(data);
  if (event == WEBKIT_LOAD_STARTED) {
    // The relay is in place before the new document asks for its scripts: the web process gets
    // it before the response that creates the document.
    bridge->injectRelay(bridge->tokens_.beginLoad());
  } else if (event == WEBKIT_LOAD_COMMITTED) {
    // After the token tracker commits the load, the old page's listeners are cleared.
    bridge->tokens_.commitLoad();
    // A new document starts without listeners; the old page's registrations die with it.
    bridge->listeners_.clear();
  }
}

void ScriptBridge::answer(const std::string& message, JSCValue* value,
                          WebKitScriptMessageReply* reply) {
  JSCContext* js = jsc_value_get_context(value);
  // Decided by the view's current URI when the message arrives, before the message is parsed.
  if (!isApplicationPage()) {
    returnReply(js, reply, Failure{"Refused: the page is not the application's page"});
    return;
  }
  // Parsing uses the token tracker, so a request must carry the token the current relay holds.
  auto request = parseBridgeRequest(message, tokens_);
  if (!request) {
    returnReply(js, reply, request.failure());
    return;
  }
  if (answerOnMainThread(request->command, request->arguments, js, reply)) return;

  // The reply and JS context get extra references because the answer comes after this handler
  // returns; the main-thread task releases both once it has replied, so the JSC value is also
  // created on the main thread.
  webkit_script_message_reply_ref(reply);
  g_object_ref(js);
  // context_ is captured by reference, so the CommandContext must outlive every running command.
  runInBackground([&context = context_, request = std::move(request).value(), js, reply] {
    auto result = runCommand(request.command, request.arguments, context);
    postToMainThread([js, reply, result = std::move(result)] {
      returnReply(js, reply, result);
      webkit_script_message_reply_unref(reply);
      g_object_unref(js);
    });
  });
}

bool ScriptBridge::answerOnMainThread(const std::string& command, const nlohmann::json& arguments,
                                      JSCContext* js, WebKitScriptMessageReply* reply) {
  const CommandArguments reader(command, arguments);
  if (command == "event.listen") {
    const auto event = reader.requiredString("event");
    // The id defaults to 0 and zero is refused, so a positive id is required; listening again with
    // id 3 replaces the event stored under 3 and replies 3.
    const auto id = reader.optionalUnsigned("id", 0);
    if (!event || !id || *id == 0) {
      returnReply(js, reply, Failure{"invalid arguments for command event.listen"});
    } else {
      listeners_[*id] = *event;
      returnReply(js, reply, nlohmann::ordered_json(*id));
    }
    return true;
  }
  if (command == "event.unlisten") {
    // A missing id becomes 0, which erases nothing and still succeeds; only a malformed id fails.
    const auto id = reader.optionalUnsigned("id", 0);
    if (id) listeners_.erase(*id);
    returnReply(js, reply, id ? CommandResult(nullptr) : CommandResult(id.failure()));
    return true;
  }
  if (command == "window.close") {
    // The reply goes out before the close is requested, so the page gets its answer.
    returnReply(js, reply, nlohmann::ordered_json(nullptr));
    window_.close();
    return true;
  }
  if (command == "window.set_theme") {
    const auto theme = reader.requiredString("theme");
    // Only the exact strings "dark" and "light" are accepted.
    if (!theme || (*theme != "dark" && *theme != "light")) {
      returnReply(js, reply,
                  Failure{"invalid arguments for command window.set_theme: theme must be "
                          "\"dark\" or \"light\""});
    } else {
      window_.setDarkTheme(*theme == "dark");
      returnReply(js, reply, nlohmann::ordered_json(nullptr));
    }
    return true;
  }
  // False sends the command on to runCommand on a worker thread.
  return false;
}

}  // namespace quillory::shell
