/*
 * Builds and reads the texts that cross the page bridge: random per-load tokens, parsed request
 * messages, JSON reply envelopes, and the scripts the host injects or evaluates. Every script
 * embeds its data through toScriptLiteral. The injected script and the relay get the same request
 * and reply event names, so both sides agree.
 */
#include "core/bridge_protocol.hpp"

#include <sys/random.h>

#include <array>
#include <stdexcept>

#include "core/script_literal.hpp"

namespace quillory {

std::string makeBridgeToken() {
  std::array<unsigned char, 16> bytes{};
  // A short read or -1 from getrandom becomes an exception, so no partly filled token is ever
  // returned.
  if (getrandom(bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
    throw std::runtime_error("no random bytes for the bridge token");
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  // The 16 bytes become 32 lowercase hex digits, high nibble first; for example, byte 0xA3 gives
  // "a3".
  for (const auto byte : bytes) {
    token += kHex[byte >> 4];
    token += kHex[byte & 0x0F];
  }
  return token;
}

Outcome<BridgeRequest> parseBridgeRequest(std::string_view message, const BridgeTokens& tokens) {
  // Because allow_exceptions is false, invalid JSON comes back as a discarded value, and is_object
  // rejects it.
  const auto parsed = nlohmann::json::parse(message, nullptr, false);
  if (!parsed.is_object()) return Failure{"Malformed bridge message"};
  const auto sentToken = parsed.find("token");
  // The token is checked before the command, so a message without an accepted token is refused
  // whatever it asks for.
  if (sentToken == parsed.end() || !sentToken->is_string() ||
      !tokens.accepts(sentToken->get<std::string>())) {
    return Failure{"Refused: the message does not come from the application's page"};
  }
  const auto command = parsed.find("command");
  if (command == parsed.end() || !command->is_string()) {
    return Failure{"Malformed bridge message: command must be a string"};
  }
  const auto arguments = parsed.find("args");
  // Absent args become JSON null, which CommandArguments treats as an empty object.
  return BridgeRequest{command->get<std::string>(),
                       arguments == parsed.end() ? nlohmann::json() : *arguments};
}

std::string replyEnvelope(const CommandResult& result) {
  const auto envelope = result ? nlohmann::ordered_json{{"ok", true}, {"value", result.value()}}
                               : nlohmann::ordered_json{{"ok", false}, {"error", result.error()}};
  // The replace handler puts U+FFFD in place of invalid UTF-8 in strings instead of throwing, so a
  // reply text is always produced.
  return envelope.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string eventDispatchScript(std::string_view event, const nlohmann::ordered_json& payload) {
  return "window." + std::string(kScriptGlobalName) + ".__dispatch(" +
         toScriptLiteral(std::string(event)) + "," + toScriptLiteral(payload) + ");";
}

std::string injectedBridgeScript(const InjectedScriptSettings& settings,
                                 std::string_view scriptBody) {
  const nlohmann::ordered_json record{
      {"hostTag", settings.hostTag},         {"version", settings.version},
      {"windowLabel", settings.windowLabel}, {"globalName", kScriptGlobalName},
      {"requestEvent", kRequestEventName},   {"replyEvent", kReplyEventName}};
  // Produces an immediately invoked call, (body)(record);, so the function receives the settings
  // as its single argument.
  return "(" + std::string(scriptBody) + ")(" + toScriptLiteral(record) + ");";
}

std::string bridgeRelayScript(std::string_view token, std::string_view relayBody) {
  const nlohmann::ordered_json record{{"token", token},
                                      {"handlerName", kMessageHandlerName},
                                      {"requestEvent", kRequestEventName},
                                      {"replyEvent", kReplyEventName}};
  return "(" + std::string(relayBody) + ")(" + toScriptLiteral(record) + ");";
}

}  // namespace quillory
