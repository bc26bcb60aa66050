#pragma once
// Checks a view or edit password of a share. Wrong guesses are counted per link and per client
// address, so that neither many addresses against one link nor one address against many links
// can try more than a few passwords; each check costs an argon2id verification, which compares
// in constant time.
#include <string_view>

#include "api/api_context.h"

namespace quillory::share {

struct GuessLimits {
  http::RatePolicy per_address{10, 15 * 60 * 1000};
  http::RatePolicy per_link{30, 15 * 60 * 1000};
};

// Whether `given` matches the stored hash. Throws a 429 Rejection, without checking, once the
// address or the link has used up its wrong guesses; right guesses are not counted.
bool password_matches(api::ApiContext& context, const GuessLimits& limits,
                      std::string_view share_id, std::string_view client_address,
                      std::string_view stored_hash, std::string_view given);

}  // namespace quillory::share
