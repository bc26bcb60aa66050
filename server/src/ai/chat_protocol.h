#pragma once
// The chat-completions exchange with the upstream as plain values: the body the service sends,
// and what each way an exchange can end means for the caller. The bytes travel in
// chat_client.cpp.
#include <optional>
#include <string>
#include <string_view>

#include "ai/prompts.h"

namespace quillory::ai {

// How an exchange with the upstream ended.
struct Completion {
  std::optional<std::string> text;  // the model's answer, trimmed; nothing on failure
  int code = 200;                   // on failure, the code and message for the caller
  std::string message;
  // For the access log: what went wrong in the service's own words. Never the key, the
  // caller's text or the upstream's body.
  std::string log_note;
};

// Why no answer could be read, before any status line arrived or while the body did.
enum class TransportProblem { timed_out, unreachable, too_large };

inline constexpr std::string_view kNotConfigured = "AI is not configured on this service";

// {"model", "messages": [system, user], "stream": false}.
std::string completion_request_body(std::string_view model, const ChatPrompt& prompt);

// The answer's first choice's message content. An error status, a body that is not the
// protocol's JSON, or an empty content each become a failure the caller can read.
Completion read_completion(long status, std::string_view body);

Completion transport_failure(TransportProblem problem, std::string_view detail);

}  // namespace quillory::ai
