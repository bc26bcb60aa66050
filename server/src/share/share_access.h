#pragma once
// How a request reaches a share: by its id, as a proven user or a guest, with the share's
// passwords. Shared by the JSON endpoints and the service's own page.
#include <optional>
#include <string>
#include <string_view>

#include "api/api_context.h"
#include "share/share_passwords.h"
#include "share/share_rules.h"
#include "store/records.h"

namespace quillory::share {

inline constexpr std::string_view kShareNotFound = "Share link not found or deleted";
inline constexpr std::string_view kShareExpired = "Share link has expired";

// The share with that id; a 404 Rejection for an id of the wrong shape or one nobody has.
store::Share find_share(api::ApiContext& context, std::string_view id);

// The user a token proves, or a guest when there is no token or it is not live.
Visitor visitor_with_token(api::ApiContext& context, const std::optional<std::string>& token);

// Throws a 401 Rejection when the share has a view password and `given` is missing or wrong
// (the page then asks on the service's own page), and 429 past the wrong guesses allowed.
void check_view_password(api::ApiContext& context, const GuessLimits& limits,
                         const store::Share& share, std::string_view client_address,
                         const std::optional<std::string>& given);

// The owner's document behind the share; a 404 Rejection when it is gone.
store::Document shared_document(api::ApiContext& context, const store::Share& share);

}  // namespace quillory::share
