/*
 * Serves the six POST /ai routes from one table pairing each path with an Ask function. An Ask
 * reads and checks the request fields, throwing Rejection with 400 or 413, and builds the prompt
 * with the answer's shape. The registered handler, wrapped by for_visitor with the "ai" limits,
 * passes the result to answer, which takes a slot from a counter shared by all six routes, calls
 * the client and turns the Completion into a JSON response. Without a configured client every
 * route answers 503 without reading the request.
 */
#include "api/ai_api.h"

#include <array>
#include <atomic>
#include <memory>

#include "ai/answer_shape.h"
#include "ai/prompts.h"
#include "api/caller.h"
#include "api/in_flight_slot.h"
#include "api/rejection.h"
#include "http/json_answer.h"
#include "text/utf8.h"

namespace quillory::api {
namespace {

// Searches come from pickers that send ten characters; descriptions and requirements are a
// few sentences. Documents and prompts are limited by the setting instead.
constexpr std::size_t kMaxKeywordChars = 200;
constexpr std::size_t kMaxShortTextChars = 2000;

enum class Presence { required, optional };

// Counts code points rather than bytes, so "é" counts as one though it is two bytes; text that is
// not valid UTF-8 is refused with 400 naming the field.
std::size_t characters(const std::string& text, std::string_view name) {
  const auto count = text::count_code_points(text);
  if (!count) throw Rejection(400, "Field '" + std::string(name) + "' is not valid UTF-8");
  return *count;
}

std::string limited_text(const RequestFields& fields, std::string_view name, std::size_t limit,
                         Presence presence) {
  // A missing optional field becomes an empty string and passes both checks below.
  std::string value = presence == Presence::required
                          ? fields.text(name)
                          : fields.optional_text(name).value_or(std::string());
  // Text of only spaces, tabs and line breaks counts as empty for a required field.
  if (presence == Presence::required && value.find_first_not_of(" \t\r\n") == std::string::npos) {
    throw Rejection(400, "Field '" + std::string(name) + "' must not be empty");
  }
  // Over the limit gives 413 with the limit in the message: a 201-character keyword against the
  // 200 limit is refused.
  if (characters(value, name) > limit) {
    throw Rejection(413, "Field '" + std::string(name) + "' is too long for AI: at most " +
                             std::to_string(limit) + " characters");
  }
  return value;
}

ai::Language language_of(const RequestFields& fields) {
  const auto language = fields.optional_text("language");
  // A missing language or "zh" gives Chinese; only "en" gives English, and any other value is
  // refused with 400.
  if (!language || *language == "zh") return ai::Language::zh;
  if (*language == "en") return ai::Language::en;
  throw Rejection(400, "Field 'language' must be en or zh");
}

// How the model's answer reaches the page.
enum class Shape { text, json_array };

struct Asked {
  ai::ChatPrompt prompt;
  Shape shape = Shape::text;
};

using Ask = Asked (*)(const RequestFields&, std::size_t max_input_chars);

Asked generate(const RequestFields& fields, std::size_t max_input_chars) {
  const std::string prompt = limited_text(fields, "prompt", max_input_chars, Presence::required);
  const std::string content = limited_text(fields, "content", max_input_chars, Presence::optional);
  // Each field alone may reach the limit, so the sum is checked too: with a limit of 10000, a
  // 6000-character prompt and a 5000-character content pass singly but their 11000 together is
  // refused with 413.
  if (characters(prompt, "prompt") + characters(content, "content") > max_input_chars) {
    throw Rejection(413, "Prompt and content together are too long for AI: at most " +
                             std::to_string(max_input_chars) + " characters");
  }
  return {ai::generate_prompt(prompt, content)};
}

Asked layout(const RequestFields& fields, std::size_t max_input_chars) {
  // As function arguments, the three checks run in an unspecified order, so when several fields
  // are bad, which Rejection the caller sees is not fixed.
  return {ai::layout_prompt(
      limited_text(fields, "content", max_input_chars, Presence::required),
      limited_text(fields, "style", kMaxKeywordChars, Presence::optional),
      limited_text(fields, "requirements", kMaxShortTextChars, Presence::optional))};
}

Asked chart(const RequestFields& fields, std::size_t) {
  // chartType may be left out; when given it must be mermaid, the only kind chart_prompt draws.
  if (const auto type = fields.optional_text("chartType"); type && *type != "mermaid") {
    throw Rejection(400, "Field 'chartType' must be mermaid");
  }
  return {
      ai::chart_prompt(limited_text(fields, "description", kMaxShortTextChars, Presence::required),
                       language_of(fields))};
}

std::string keyword(const RequestFields& fields) {
  return limited_text(fields, "keyword", kMaxKeywordChars, Presence::required);
}

Asked emoji(const RequestFields& fields, std::size_t) {
  return {ai::emoji_prompt(keyword(fields), language_of(fields))};
}

Asked formula(const RequestFields& fields, std::size_t) {
  return {ai::formula_prompt(keyword(fields), language_of(fields))};
}

// The only route whose answer is read as a JSON array, so only its text is unfenced in answer.
Asked markdown(const RequestFields& fields, std::size_t) {
  return {ai::markdown_prompt(keyword(fields), language_of(fields)), Shape::json_array};
}

struct AiEndpoint {
  std::string_view path;
  Ask ask;
};

constexpr std::array kEndpoints = {
    AiEndpoint{"/ai/generate", generate}, AiEndpoint{"/ai/layout", layout},
    AiEndpoint{"/ai/chart", chart},       AiEndpoint{"/ai/emoji", emoji},
    AiEndpoint{"/ai/formula", formula},   AiEndpoint{"/ai/markdown", markdown},
};

http::Response answer(const ai::ChatClient& client, const Asked& asked, std::atomic<int>& in_flight,
                      int max_in_flight) {
  // When no slot is free the caller gets 503 with Retry-After: 30 at once; the slot object lives
  // until answer returns, so it covers the whole upstream call.
  const InFlightSlot slot(in_flight, max_in_flight);
  if (!slot.taken()) {
    http::Response busy = http::json_failure(503, "AI is busy, please try again in a minute");
    busy.headers.emplace_back("Retry-After", "30");
    return busy;
  }
  ai::Completion completion = client.complete(asked.prompt);
  if (!completion.text) {
    // The upstream's failure code and message go to the page, and its log_note only to the access
    // log.
    http::Response failure = http::json_failure(completion.code, std::move(completion.message));
    failure.log_note = std::move(completion.log_note);
    return failure;
  }
  std::string text = std::move(*completion.text);
  if (asked.shape == Shape::json_array) text = ai::unfenced_json_array(std::move(text));
  return http::json_success("AI answer", std::move(text));
}

}  // namespace

void add_ai_endpoints(http::Router& router, ApiContext& context, const ai::ChatClient& client,
                      AiLimits limits) {
  // The same paths from kEndpoints are registered here, so a page finds every route whether or not
  // AI is configured.
  if (!client.configured()) {
    for (const auto& endpoint : kEndpoints) {
      router.add(http::Method::post, endpoint.path, [](const http::Request&) {
        return http::json_failure(503, std::string(ai::kNotConfigured));
      });
    }
    return;
  }
  // One count for all the endpoints, alive as long as the router's handlers that share it.
  const auto in_flight = std::make_shared<std::atomic<int>>(0);
  for (const auto& endpoint : kEndpoints) {
    const VisitorLimits visitor_limits{"ai", limits.per_user, limits.per_guest,
                                       limits.guests_allowed};
    router.add(
        http::Method::post, endpoint.path,
        for_visitor(context, visitor_limits,
                    [&client, ask = endpoint.ask, limits, in_flight](const RequestFields& fields) {
                      return answer(client, ask(fields, limits.max_input_chars), *in_flight,
                                    limits.max_in_flight);
                    }),
        http::Lane::upstream);
  }
}

}  // namespace quillory::api
