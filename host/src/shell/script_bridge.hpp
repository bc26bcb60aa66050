#pragma once
// The web view's side of the bridge: injects the script interface into the application's pages
// and the relay into the bridge's own script world, gives every page load a new token, answers
// the relay's messages (commands run on worker threads, the reply goes back on the main thread)
// and delivers events to the listeners the page registered.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/bridge_tokens.hpp"
#include "core/host_services.hpp"
#include "shell/compat.hpp"

namespace quillory::shell {

// What the page may do to its window; both are called on the main thread.
struct WindowControls {
  std::function<void()> close;
  // Dark or light window decorations, following the page's night mode.
  std::function<void(bool dark)> setDarkTheme;
};

class ScriptBridge {
 public:
  // window answers the page's requests for its window; context must outlive the bridge.
  ScriptBridge(WebKitWebView* view, CommandContext& context, WindowControls window);
  ~ScriptBridge();
  ScriptBridge(const ScriptBridge&) = delete;
  ScriptBridge& operator=(const ScriptBridge&) = delete;

  // Delivers the event to the page's listeners; nothing happens when there are none.
  void emit(std::string_view event, const nlohmann::ordered_json& payload);
  bool hasListeners(std::string_view event) const;

 private:
  static gboolean on_script_message_cb(WebKitUserContentManager* manager, JSCValue* value,
                                       WebKitScriptMessageReply* reply, gpointer data);
  static void on_load_changed_cb(WebKitWebView* view, WebKitLoadEvent event, gpointer data);

  // Replaces the relay with one carrying token, for the document about to load.
  void injectRelay(const std::string& token);
  void answer(const std::string& message, JSCValue* value, WebKitScriptMessageReply* reply);
  bool isApplicationPage() const;
  // Event registration and the window belong to the main thread; they answer at once.
  bool answerOnMainThread(const std::string& command, const nlohmann::json& arguments,
                          JSCContext* js, WebKitScriptMessageReply* reply);

  WebKitWebView* view_;
  WebKitUserContentManager* manager_;
  BridgeTokens tokens_;
  WebKitUserScript* relay_ = nullptr;
  CommandContext& context_;
  WindowControls window_;
  std::map<std::uint64_t, std::string> listeners_;  // listener id -> event name
  gulong messageHandler_ = 0;
  gulong loadHandler_ = 0;
};

}  // namespace quillory::shell
