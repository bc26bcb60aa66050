/*
 * Checks a share password under two guess budgets in login_limiter, one per client address and one
 * per share link, both taken before the hash is verified. A wrong guess keeps both units spent. A
 * right guess returns both.
 */
#include "share/share_passwords.h"

#include <string>

#include "api/rejection.h"

namespace quillory::share {

bool password_matches(api::ApiContext& context, const GuessLimits& limits,
                      std::string_view share_id, std::string_view client_address,
                      std::string_view stored_hash, std::string_view given) {
  const store::Millis now = context.clock();
  // Prefixed keys keep these budgets apart from other users of the same limiter.
  const std::string address_key = "share-address:" + std::string(client_address);
  const std::string link_key = "share-link:" + std::string(share_id);
  if (const auto wait = context.login_limiter.take(address_key, limits.per_address, now)) {
    throw api::Rejection::too_many("wrong passwords", *wait);
  }
  if (const auto wait = context.login_limiter.take(link_key, limits.per_link, now)) {
    // The link is out of guesses, so the unit just taken from the address is returned, and a
    // refusal caused by the link does not count against the address.
    context.login_limiter.give_back(address_key);
    throw api::Rejection::too_many("wrong passwords for this share link", *wait);
  }
  // A mismatch returns false with both units still spent, so each wrong password counts once per
  // address and once per link.
  if (!context.passwords.verify(stored_hash, given)) return false;
  context.login_limiter.give_back(address_key);
  context.login_limiter.give_back(link_key);
  return true;
}

}  // namespace quillory::share
