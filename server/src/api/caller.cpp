/*
 * Wraps endpoint functions into router handlers that rate limit each request and, for user data,
 * prove the sender. A bearer token, or a `token` body field on POST, is hashed and looked up as a
 * live token owner. A proven owner is limited in a "user:" bucket, anyone else in an "address:"
 * bucket. Rejections thrown by parsing, the gate or the endpoint become JSON failures, with
 * Retry-After when the rejection carries a wait.
 */
#include "api/caller.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "api/rejection.h"
#include "auth/account_rules.h"
#include "auth/tokens.h"
#include "http/json_answer.h"

namespace quillory::api {
namespace {

constexpr std::string_view kMissingToken = "Token is missing, please log in";
constexpr std::string_view kInvalidToken = "Token is invalid or expired, please log in again";

// The limiter returns a wait in seconds when the address's budget is spent, and nothing when the
// request may pass.
std::optional<int> limit_address(ApiContext& context, const http::Request& request) {
  return context.limiter.take("address:" + request.client_address, context.settings.guest_rate,
                              context.clock());
}

http::Response answer_rejection(const Rejection& rejection) {
  http::Response response = http::json_failure(rejection.code(), rejection.what());
  if (const auto wait = rejection.retry_after_seconds()) {
    response.headers.emplace_back("Retry-After", std::to_string(*wait));
  }
  return response;
}

http::Response too_many_requests(int retry_after_seconds) {
  return answer_rejection(Rejection::too_many("requests", retry_after_seconds));
}

}  // namespace

// Only the header's bytes are lowered, since the scheme literal is already lowercase. "bEaRer abc
// " yields "abc"; "Bearer " or "Bearer    " yield nothing.
std::optional<std::string> bearer_token(std::string_view header) {
  constexpr std::string_view scheme = "bearer ";
  if (header.size() <= scheme.size() ||
      !std::ranges::equal(header.substr(0, scheme.size()), scheme, [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
      })) {
    return std::nullopt;
  }
  header.remove_prefix(scheme.size());
  while (!header.empty() && header.front() == ' ') header.remove_prefix(1);
  while (!header.empty() && header.back() == ' ') header.remove_suffix(1);
  if (header.empty()) return std::nullopt;
  return std::string(header);
}

// The raw token is looked up only by its digest, and its expiry is judged against the context
// clock at that moment.
std::optional<store::TokenOwner> token_owner(ApiContext& context, const std::string& token) {
  const std::string digest = auth::token_digest(token);
  const store::Millis now = context.clock();
  return context.store.read(
      [&](store::Repositories& repositories) { return repositories.tokens.owner(digest, now); });
}

http::Handler for_anyone(ApiContext& context, PublicEndpoint endpoint) {
  return [&context, endpoint = std::move(endpoint)](const http::Request& request) {
    // The address budget is spent before the fields are parsed, so malformed requests count too.
    if (auto wait = limit_address(context, request)) return too_many_requests(*wait);
    try {
      return endpoint(request, RequestFields::of(request));
    } catch (const Rejection& rejection) {
      return answer_rejection(rejection);
    }
  };
}

namespace {

enum class Senders { users, users_and_guests };

// Rate limits the sender (per user once proven, per address before) and proves who it is.
std::optional<Caller> proven_caller(ApiContext& context, const http::Request& request,
                                    const RequestFields& fields, Senders senders) {
  std::optional<std::string> token = bearer_token(request.authorization);
  // Beacons and forms cannot set headers, so they carry the token in the body.
  if (!token && request.method == http::Method::post) token = fields.optional_text("token");
  // An unknown or expired token leaves no owner, so its sender is charged per address before being
  // refused below.
  const auto owner = token ? token_owner(context, *token) : std::nullopt;
  const auto wait = owner ? context.limiter.take("user:" + std::to_string(owner->account),
                                                 context.settings.user_rate, context.clock())
                          : limit_address(context, request);
  if (wait) throw Rejection::too_many("requests", *wait);

  const bool names_user = fields.has("username");
  if (!owner) {
    // Only a request with neither token nor username passes as a guest; a failed token or a bare
    // user name gets 401.
    if (senders == Senders::users_and_guests && !token && !names_user) return std::nullopt;
    throw Rejection(401, std::string(token ? kInvalidToken : kMissingToken));
  }
  if (senders == Senders::users || names_user) {
    const std::string username = fields.text("username");
    if (!auth::same_username(username, owner->username)) {
      throw Rejection(401, "Token does not belong to user " + username);
    }
  }
  // The name comes from the token's owner as registered, not from the request's field.
  return Caller{owner->account, owner->username};
}

}  // namespace

std::optional<Caller> caller_or_guest(ApiContext& context, const http::Request& request,
                                      const RequestFields& fields) {
  return proven_caller(context, request, fields, Senders::users_and_guests);
}

http::Handler for_user(ApiContext& context, UserEndpoint endpoint) {
  return [&context, endpoint = std::move(endpoint)](const http::Request& request) {
    std::optional<RequestFields> fields;
    try {
      // A request whose fields fail to parse is still charged to its address before its rejection
      // is answered; a parsed one is charged once, inside proven_caller.
      fields.emplace(RequestFields::of(request));
    } catch (const Rejection& rejection) {
      if (auto wait = limit_address(context, request)) return too_many_requests(*wait);
      return answer_rejection(rejection);
    }
    try {
      const auto caller = proven_caller(context, request, *fields, Senders::users);
      // With Senders::users, proven_caller either returns a Caller or throws, so dereferencing is
      // sound.
      return endpoint(*caller, *fields);
    } catch (const Rejection& rejection) {
      return answer_rejection(rejection);
    }
  };
}

http::Handler for_visitor(ApiContext& context, VisitorLimits limits, VisitorEndpoint endpoint) {
  return [&context, limits = std::move(limits),
          endpoint = std::move(endpoint)](const http::Request& request) {
    const std::optional<std::string> token = bearer_token(request.authorization);
    const auto owner = token ? token_owner(context, *token) : std::nullopt;
    if (!owner && !limits.guests_allowed) {
      return answer_rejection(Rejection(401, std::string(token ? kInvalidToken : kMissingToken)));
    }
    // Keys carry the group's bucket, such as "convert-user:7", so they never meet the plain
    // "user:7" budget.
    const std::string key = owner ? limits.bucket + "-user:" + std::to_string(owner->account)
                                  : limits.bucket + "-address:" + request.client_address;
    if (auto wait = context.limiter.take(key, owner ? limits.per_user : limits.per_guest,
                                         context.clock())) {
      return too_many_requests(*wait);
    }
    try {
      return endpoint(RequestFields::of(request));
    } catch (const Rejection& rejection) {
      return answer_rejection(rejection);
    }
  };
}

void add_public_endpoint(http::Router& router, ApiContext& context, http::Method method,
                         std::string_view path, PublicHandler handler) {
  // Every account endpoint but verify hashes a password; verify is cheap but rare.
  router.add(
      method, path,
      for_anyone(context,
                 [&context, handler](const http::Request& request, const RequestFields& fields) {
                   return handler(context, request, fields);
                 }),
      http::Lane::slow);
}

void add_user_endpoint(http::Router& router, ApiContext& context, http::Method method,
                       std::string_view path, UserHandler handler, http::Lane lane) {
  router.add(method, path,
             for_user(context,
                      [&context, handler](const Caller& caller, const RequestFields& fields) {
                        return handler(context, caller, fields);
                      }),
             lane);
}

}  // namespace quillory::api
