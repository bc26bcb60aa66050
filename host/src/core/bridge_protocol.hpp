#pragma once
// The bridge between page script and the host. The page's interface hands a command to the relay,
// which posts a JSON text {"token", "command", "args"} to the script message handler
// kMessageHandlerName and receives, as the message's reply, a JSON text {"ok": true, "value": ...}
// or {"ok": false, "error": "..."}. Events travel the other way as a script calling the injected
// object's dispatcher.
// The handler and the relay exist only in the script world kBridgeWorldName of the top frame,
// which page script cannot enter, and the token is new for every page load, so neither page
// script nor any frame can post to the host directly.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/bridge_tokens.hpp"
#include "core/command_table.hpp"
#include "core/outcome.hpp"

namespace quillory {

inline constexpr std::string_view kMessageHandlerName = "quillory";
// The global object page script reaches the host through.
inline constexpr std::string_view kScriptGlobalName = "__QUILLORY__";
inline constexpr std::string_view kBridgeWorldName = "quillory-bridge";
// The document events that carry requests from the page's interface to the relay and replies back.
inline constexpr std::string_view kRequestEventName = "quillory-bridge-request";
inline constexpr std::string_view kReplyEventName = "quillory-bridge-reply";

struct BridgeRequest {
  std::string command;
  nlohmann::json arguments;
};

std::string makeBridgeToken();

// Refuses a message that is not such a JSON text or carries a token that tokens do not accept.
Outcome<BridgeRequest> parseBridgeRequest(std::string_view message, const BridgeTokens& tokens);

std::string replyEnvelope(const CommandResult& result);

// A script that hands the event to every listener the page registered for it.
std::string eventDispatchScript(std::string_view event, const nlohmann::ordered_json& payload);

struct InjectedScriptSettings {
  std::string hostTag;
  std::string version;
  std::string windowLabel;
};

// The script injected at document start into the page's world: scriptBody is a function
// expression that takes the settings record and defines the global object.
std::string injectedBridgeScript(const InjectedScriptSettings& settings,
                                 std::string_view scriptBody);

// The relay injected at document start into kBridgeWorldName: relayBody is a function expression
// that takes the settings record, this page load's token among them.
std::string bridgeRelayScript(std::string_view token, std::string_view relayBody);

}  // namespace quillory
