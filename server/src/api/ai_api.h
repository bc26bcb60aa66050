#pragma once
// The /ai endpoints: a page's request becomes a prompt for the language model, and the model's
// answer goes back as data (a string), which the page inserts as Markdown through its sanitizer.
#include <cstddef>

#include "ai/chat_client.h"
#include "api/api_context.h"
#include "http/rate_limiter.h"
#include "http/router.h"

namespace quillory::api {

// The defaults live with the command line (config/settings.h).
struct AiLimits {
  http::RatePolicy per_user;
  http::RatePolicy per_guest;
  bool guests_allowed = true;
  // Characters of the long texts (a prompt, a document) one request may send to the model.
  std::size_t max_input_chars = 0;
  // Requests waiting for the model at once; one more is answered 503 at once rather than left
  // to wait a time-out behind the others.
  int max_in_flight = 0;
};

// Without a configured upstream every /ai endpoint answers 503 at once; with one, the
// endpoints run on the upstream lane, so a slow model never holds up other requests.
void add_ai_endpoints(http::Router& router, ApiContext& context, const ai::ChatClient& client,
                      AiLimits limits);

}  // namespace quillory::api
