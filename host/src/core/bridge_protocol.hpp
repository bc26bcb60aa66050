#pragma once
// The bridge between page script and the host. Page script posts a JSON text
// {"token", "command", "args"} to the script message handler kMessageHandlerName and receives,
// as the message's reply, a JSON text {"ok": true, "value": ...} or {"ok": false, "error": "..."}.
// Events travel the other way as a script calling the injected object's dispatcher.
// The token is random per process and known only to the injected script of the top frame, so a
// framed page of another origin cannot invoke commands through the shared message handler.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/command_table.hpp"
#include "core/outcome.hpp"

namespace quillory {

inline constexpr std::string_view kMessageHandlerName = "quillory";
// The global object page script reaches the host through.
inline constexpr std::string_view kScriptGlobalName = "__QUILLORY__";

struct BridgeRequest {
  std::string command;
  nlohmann::json arguments;
};

std::string makeBridgeToken();

// Refuses a message that is not such a JSON text or carries another token.
Outcome<BridgeRequest> parseBridgeRequest(std::string_view message, std::string_view token);

std::string replyEnvelope(const CommandResult& result);

// A script that hands the event to every listener the page registered for it.
std::string eventDispatchScript(std::string_view event, const nlohmann::ordered_json& payload);

struct InjectedScriptSettings {
  std::string token;
  std::string hostTag;
  std::string version;
  std::string windowLabel;
};

// The script injected at document start: scriptBody is a function expression that takes the
// settings record and defines the global object.
std::string injectedBridgeScript(const InjectedScriptSettings& settings,
                                 std::string_view scriptBody);

}  // namespace quillory
