#pragma once
// The gate in front of every endpoint: rate limits, field parsing, and for user data the proof
// of identity. A user is proven only by a live token of that very user, sent as
// "Authorization: Bearer <token>" or, for the saves that cannot set headers, as `token` in the
// body; a user name alone proves nothing.
#include <functional>
#include <optional>
#include <string>

#include "api/api_context.h"
#include "api/request_fields.h"
#include "http/router.h"

namespace quillory::api {

struct Caller {
  store::AccountId account = 0;
  std::string username;  // as registered
};

// The owner of a live token, or nothing when the token is unknown or expired.
std::optional<store::TokenOwner> token_owner(ApiContext& context, const std::string& token);

// The token from "Authorization: Bearer <token>" (the scheme in any case), or nothing.
std::optional<std::string> bearer_token(std::string_view header);

// The account endpoints see the request itself: the client's address and headers count there.
using PublicEndpoint = std::function<http::Response(const http::Request&, const RequestFields&)>;
using UserEndpoint = std::function<http::Response(const Caller&, const RequestFields&)>;

// For requests anyone may send (the account endpoints): limited per client address.
http::Handler for_anyone(ApiContext& context, PublicEndpoint endpoint);

// For requests about one user's data: the `username` field must name the owner of the token.
// Limited per user once proven, per client address before.
http::Handler for_user(ApiContext& context, UserEndpoint endpoint);

// The limits of an endpoint group open to guests, counted in buckets of its own so that the
// group cannot use up its callers' budget for their documents.
struct VisitorLimits {
  std::string bucket;  // names the group in the limiter's keys ("ai")
  http::RatePolicy per_user;
  http::RatePolicy per_guest;
  bool guests_allowed = true;
};

using VisitorEndpoint = std::function<http::Response(const RequestFields&)>;

// For requests guests may send too: a live token proves a user, limited per account; anything
// else, a user name in place of a token included, is a guest, limited per client address (or
// refused with 401 when the group serves users only).
http::Handler for_visitor(ApiContext& context, VisitorLimits limits, VisitorEndpoint endpoint);
// The proven sender of a request that a guest may also send (uploads): nothing for a guest, who
// sends neither a token nor a user name. Otherwise as for_user, except that the `username` field
// may be left out. Throws a Rejection (401 unproven, 429 past the rate, 400 bad fields).
std::optional<Caller> caller_or_guest(ApiContext& context, const http::Request& request,
                                      const RequestFields& fields);

using PublicHandler = http::Response (*)(ApiContext&, const http::Request&, const RequestFields&);
using UserHandler = http::Response (*)(ApiContext&, const Caller&, const RequestFields&);

// Registers a handler behind the matching gate.
void add_public_endpoint(http::Router& router, ApiContext& context, http::Method method,
                         std::string_view path, PublicHandler handler);
void add_user_endpoint(http::Router& router, ApiContext& context, http::Method method,
                       std::string_view path, UserHandler handler,
                       http::Lane lane = http::Lane::quick);

}  // namespace quillory::api
