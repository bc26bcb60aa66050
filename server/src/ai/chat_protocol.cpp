/*
 * Builds the chat-completions request body and turns the upstream's reply, or a transport problem,
 * into a Completion. read_completion checks the HTTP status first, then extracts
 * choices[0].message.content, strips reasoning and surrounding blanks, and refuses empty text.
 * Each failure carries a status code for the page, a message for the user and a separate note for
 * the logs.
 */
#include "ai/chat_protocol.h"

#include <nlohmann/json.hpp>

namespace quillory::ai {
namespace {

// Only these three fields are set, so text is left at its default on a failure.
Completion failure(int code, std::string message, std::string log_note) {
  Completion completion;
  completion.code = code;
  completion.message = std::move(message);
  completion.log_note = std::move(log_note);
  return completion;
}

std::string_view trimmed(std::string_view text) {
  constexpr std::string_view blanks = " \t\r\n";
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  // find_last_not_of cannot return npos here since a non-blank exists; for " ab\n" first is 1 and
  // last is 2, giving "ab".
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Reasoning models served locally put their deliberation first, between these tags; it is not
// part of the answer.
std::string_view without_reasoning(std::string_view text) {
  constexpr std::string_view open = "<think>";
  constexpr std::string_view close = "</think>";
  text = trimmed(text);
  if (!text.starts_with(open)) return text;
  const std::size_t end = text.find(close);
  // An unclosed think tag leaves the whole trimmed text, tag included, as the answer.
  if (end == std::string_view::npos) return text;
  return trimmed(text.substr(end + close.size()));
}

}  // namespace

std::string completion_request_body(std::string_view model, const ChatPrompt& prompt) {
  const nlohmann::json body = {
      {"model", model},
      {"messages", nlohmann::json::array({{{"role", "system"}, {"content", prompt.system}},
                                          {{"role", "user"}, {"content", prompt.user}}})},
      {"stream", false},
  };
  return body.dump();
}

Completion read_completion(long status, std::string_view body) {
  const std::string status_note = "upstream status " + std::to_string(status);
  // 429 is checked before the 2xx range so rate limiting reaches the page as 503 rather than the
  // generic 502.
  if (status == 429) {
    return failure(503, "The AI service is busy, please try again later", status_note);
  }
  if (status < 200 || status > 299) {
    return failure(
        502,
        "The AI service failed (status " + std::to_string(status) + "), please try again later",
        status_note);
  }
  // Parsing without exceptions yields a discarded value on bad JSON, which fails is_object and
  // ends in the unreadable-answer failure.
  const auto answer = nlohmann::json::parse(body, nullptr, false);
  const nlohmann::json* content = nullptr;
  // Each key is checked with contains before indexing, since reading a missing key through the
  // const operator[] is undefined.
  if (answer.is_object() && answer.contains("choices") && answer["choices"].is_array() &&
      !answer["choices"].empty()) {
    const auto& choice = answer["choices"][0];
    if (choice.is_object() && choice.contains("message") && choice["message"].is_object() &&
        choice["message"].contains("content")) {
      content = &choice["message"]["content"];
    }
  }
  if (!content || !content->is_string()) {
    return failure(502, "The AI service sent an answer that could not be read",
                   "upstream answer is not a chat completion");
  }
  const std::string_view text = without_reasoning(content->get_ref<const std::string&>());
  // An answer made only of reasoning, such as "<think>x</think>", trims to empty and is reported
  // as an empty answer.
  if (text.empty()) {
    return failure(502, "The AI service gave an empty answer, please try again",
                   "upstream answer is empty");
  }
  Completion completion;
  completion.text = std::string(text);
  return completion;
}

Completion transport_failure(TransportProblem problem, std::string_view detail) {
  switch (problem) {
    case TransportProblem::timed_out:
      return failure(504, "The AI service did not answer in time, please try again later",
                     "upstream timed out");
    case TransportProblem::too_large:
      return failure(502, "The AI service's answer was too large", "upstream answer too large");
    // Unreachable leaves the switch for the shared failure below, the only case that appends the
    // transport detail to the log note.
    case TransportProblem::unreachable: break;
  }
  return failure(502, "The AI service cannot be reached, please try again later",
                 "upstream unreachable: " + std::string(detail));
}

}  // namespace quillory::ai
