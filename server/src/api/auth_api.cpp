#include "api/auth_api.h"

#include "api/caller.h"
#include "api/rejection.h"
#include "auth/account_rules.h"
#include "auth/tokens.h"
#include "http/json_answer.h"

namespace quillory::api {
namespace {

using store::Repositories;

const std::string kBadUsername =
    "Invalid username format: use 3 to 20 letters (a-z, A-Z) and digits";
const std::string kBadPassword = "Invalid password length: use 6 to 30 characters";
const std::string kBadCredentials = "Invalid username or password";
const std::string kBadRenewal = "Renewal token is invalid or expired, please log in again";
const std::string kFailedLogins = "failed logins for this account";

// Enough for a user's devices and networks; an address that drops out is only back under the
// per-account limit until the next login from it.
constexpr std::size_t kKnownAddressesPerAccount = 20;

struct PasswordAttempt {
  std::string username;
  std::string password;
  std::string address;  // the client's
};

// Limits wrong passwords twice, neither of which lets someone else lock the owner out:
// - per account and address, growing waits (auth/login_delays.h): one address guessing slows
//   only itself;
// - per account, a budget of wrong passwords from addresses it never logged in from, refilling
//   steadily, against guessing spread over many addresses. Addresses that logged in to the
//   account before are not held to it, so the owner's own devices get in whatever strangers do.
// Unknown names go through the same steps with the same answers, so the limits do not tell which
// names exist. Answers the account if the password is right, else throws a 401 with `refusal`.
store::Account checked_account(ApiContext& context, const PasswordAttempt& attempt,
                               const std::string& refusal) {
  // Names and passwords outside the rules can never have been registered.
  if (!auth::is_valid_username(attempt.username) || !auth::is_valid_password(attempt.password)) {
    throw Rejection(401, refusal);
  }
  const std::string name_key = auth::username_key(attempt.username);
  const std::string address_key = name_key + " " + attempt.address;
  const store::Millis now = context.clock();
  // Both are taken before the password is checked, so parallel guesses cannot overdraw them.
  if (const auto wait =
          context.login_delays.take(address_key, context.settings.login_delays, now)) {
    throw Rejection::too_many(kFailedLogins, *wait);
  }
  const auto [account, known_address] = context.store.read([&](Repositories& repositories) {
    auto found = repositories.accounts.find(attempt.username);
    const bool known = found && repositories.login_addresses.known(found->id, attempt.address);
    return std::pair{std::move(found), known};
  });
  const std::string account_key = "login:" + name_key;
  if (!known_address) {
    if (const auto wait =
            context.login_limiter.take(account_key, context.settings.failed_logins, now)) {
      throw Rejection::too_many(kFailedLogins, *wait);
    }
  }
  // The same hashing effort whether or not the user exists.
  if (!account) {
    context.passwords.verify_nothing(attempt.password);
    throw Rejection(401, refusal);
  }
  if (!context.passwords.verify(account->password_hash, attempt.password)) {
    throw Rejection(401, refusal);
  }
  // Only failures count.
  context.login_delays.forget(address_key);
  if (!known_address) context.login_limiter.give_back(account_key);
  return *account;
}

PasswordAttempt attempt_of(const http::Request& request, const RequestFields& fields,
                           std::string_view password_field) {
  return {fields.text("username"), fields.text(password_field), request.client_address};
}

// Inside a write: the account still exists with the hash that was checked, so a password change
// or deletion that slipped in between wins.
void expect_unchanged(Repositories& repositories, const store::Account& checked,
                      const std::string& refusal) {
  const auto current = repositories.accounts.find(checked.username);
  if (!current || current->id != checked.id || current->password_hash != checked.password_hash) {
    throw Rejection(401, refusal);
  }
}

// An access token and the renewal token that replaces it without the password, both of one
// session.
struct SessionTokens {
  std::string token;
  store::Millis expires_at = 0;
  std::string renewal_token;
  store::Millis renewal_expires_at = 0;
};

// Inside a write.
SessionTokens issue_tokens(ApiContext& context, Repositories& repositories,
                           store::AccountId account, const std::string& session,
                           store::Millis now) {
  SessionTokens issued{auth::new_token(), now + context.settings.token_lifetime_ms,
                       auth::new_token(), now + context.settings.renewal_lifetime_ms};
  repositories.tokens.remove_expired(account, now);
  repositories.tokens.add(account, auth::token_digest(issued.token), session, issued.expires_at);
  repositories.tokens.add_renewal(account, auth::token_digest(issued.renewal_token), session,
                                  issued.renewal_expires_at);
  return issued;
}

// Inside a write: a new session for an account that just proved its password from `address`.
SessionTokens open_session(ApiContext& context, Repositories& repositories,
                           const store::Account& account, const std::string& address,
                           store::Millis now) {
  repositories.login_addresses.remember(account.id, address, now, kKnownAddressesPerAccount);
  return issue_tokens(context, repositories, account.id, auth::new_token(), now);
}

nlohmann::json session_data(const std::string& username, const SessionTokens& issued) {
  return {{"token", issued.token},
          {"username", username},
          {"expires_at", issued.expires_at},
          {"renewal_token", issued.renewal_token},
          {"renewal_expires_at", issued.renewal_expires_at}};
}

http::Response register_account(ApiContext& context, const http::Request&,
                                const RequestFields& fields) {
  const std::string username = fields.text("username");
  const std::string password = fields.text("password");
  // Invite codes are accepted and not required: this service is self-hosted and open to anyone
  // who can reach it.
  if (!auth::is_valid_username(username)) throw Rejection(400, kBadUsername);
  if (!auth::is_valid_password(password)) throw Rejection(400, kBadPassword);
  const auto exists = [&](Repositories& repositories) {
    return repositories.accounts.find(username).has_value();
  };
  if (context.store.read(exists)) throw Rejection(409, "User already exists");
  const std::string hash = context.passwords.hash(password);
  const store::Millis now = context.clock();
  const bool created = context.store.write([&](Repositories& repositories) {
    return repositories.accounts.create(username, hash, now).has_value();
  });
  if (!created) throw Rejection(409, "User already exists");
  return http::json_success("Registration successful", {{"username", username}});
}

http::Response login(ApiContext& context, const http::Request& request,
                     const RequestFields& fields) {
  const PasswordAttempt attempt = attempt_of(request, fields, "password");
  const auto account = checked_account(context, attempt, kBadCredentials);
  const store::Millis now = context.clock();
  const SessionTokens issued = context.store.write([&](Repositories& repositories) {
    expect_unchanged(repositories, account, kBadCredentials);
    return open_session(context, repositories, account, attempt.address, now);
  });
  return http::json_success("Login successful", session_data(account.username, issued));
}

// Trades a renewal token for a new access token and a new renewal token of the same session.
// Each renewal token works once: a second use means two parties hold it, and as the service
// cannot tell which is the owner, it ends the session for both.
http::Response renew(ApiContext& context, const http::Request&, const RequestFields& fields) {
  const std::string digest = auth::token_digest(fields.text("renewal_token"));
  const store::Millis now = context.clock();
  struct Renewed {
    std::string username;
    SessionTokens issued;
  };
  // One write decides and rotates, so two uses racing each other cannot both succeed. A reuse
  // ends the session in that write too, which must commit: it answers instead of throwing.
  const auto renewed =
      context.store.write([&](Repositories& repositories) -> std::optional<Renewed> {
        const auto renewal = repositories.tokens.renewal(digest);
        if (!renewal) return std::nullopt;
        if (renewal->used) {
          repositories.tokens.remove_session(renewal->session);
          return std::nullopt;
        }
        if (renewal->expires_at <= now) return std::nullopt;
        repositories.tokens.mark_renewal_used(digest);
        return Renewed{renewal->username, issue_tokens(context, repositories, renewal->account,
                                                       renewal->session, now)};
      });
  if (!renewed) throw Rejection(401, kBadRenewal);
  return http::json_success("Token renewed", session_data(renewed->username, renewed->issued));
}

// Ends the session of the token (Authorization: Bearer, or `token` in the body) and of
// `renewal_token`, whichever are given. Tokens that are unknown or already ended are no error:
// the session is over either way.
http::Response logout(ApiContext& context, const http::Request& request,
                      const RequestFields& fields) {
  std::optional<std::string> token = bearer_token(request.authorization);
  if (!token) token = fields.optional_text("token");
  const std::optional<std::string> renewal_token = fields.optional_text("renewal_token");
  if (!token && !renewal_token) token = fields.text("token");  // refuses, naming the field
  context.store.write([&](Repositories& repositories) {
    if (token) {
      if (const auto session = repositories.tokens.session_of(auth::token_digest(*token))) {
        repositories.tokens.remove_session(*session);
      }
    }
    if (renewal_token) {
      if (const auto renewal = repositories.tokens.renewal(auth::token_digest(*renewal_token))) {
        repositories.tokens.remove_session(renewal->session);
      }
    }
  });
  return http::json_success("Logged out");
}

http::Response verify(ApiContext& context, const http::Request&, const RequestFields& fields) {
  const std::string username = fields.text("username");
  const auto owner = token_owner(context, fields.text("token"));
  if (!owner || !auth::same_username(owner->username, username)) {
    throw Rejection(401, "Token is invalid or expired, please log in again");
  }
  return http::json_success("Token is valid",
                            {{"username", owner->username}, {"expires_at", owner->expires_at}});
}

// Every session of the account ends, since whoever held one may have known the old password; the
// caller gets a new one in the answer, having just proved the new password's predecessor.
http::Response change_password(ApiContext& context, const http::Request& request,
                               const RequestFields& fields) {
  const std::string refusal = "Current password is incorrect";
  const std::string new_password = fields.text("new_password");
  const PasswordAttempt attempt = attempt_of(request, fields, "current_password");
  if (!auth::is_valid_password(new_password)) throw Rejection(400, kBadPassword);
  const auto account = checked_account(context, attempt, refusal);
  const std::string hash = context.passwords.hash(new_password);
  const store::Millis now = context.clock();
  const SessionTokens issued = context.store.write([&](Repositories& repositories) {
    expect_unchanged(repositories, account, refusal);
    repositories.accounts.set_password_hash(account.id, hash);
    repositories.tokens.remove_all(account.id);
    return open_session(context, repositories, account, attempt.address, now);
  });
  return http::json_success("Password changed", session_data(account.username, issued));
}

http::Response delete_account(ApiContext& context, const http::Request& request,
                              const RequestFields& fields) {
  const auto account =
      checked_account(context, attempt_of(request, fields, "password"), kBadCredentials);
  std::vector<std::string> uploaded;
  context.store.write([&](Repositories& repositories) {
    expect_unchanged(repositories, account, kBadCredentials);
    uploaded.clear();
    for (const auto& upload : repositories.uploads.list(account.id)) {
      uploaded.push_back(upload.stored_name);
    }
    repositories.accounts.remove(account.id);
  });
  http::Response answer = http::json_success("Account deleted", {{"username", account.username}});
  if (context.settings.uploads.folder.remove(uploaded) > 0) {
    answer.log_note = "some uploaded files of a deleted account could not be deleted from disk";
  }
  try {
    context.store.erase_removed();
  } catch (const store::StoreError& error) {
    // The account is gone all the same; only old copies on disk remain, which the operator
    // should hear of.
    answer.log_note = std::string("deleted account not yet erased from disk: ") + error.what();
  }
  return answer;
}

}  // namespace

void add_auth_endpoints(http::Router& router, ApiContext& context) {
  const auto add = [&](std::string_view path, PublicHandler handler) {
    add_public_endpoint(router, context, http::Method::post, path, handler);
  };
  add("/auth/register", register_account);
  add("/auth/login", login);
  add("/auth/renew", renew);
  add("/auth/logout", logout);
  add("/auth/verify", verify);
  add("/auth/change_password", change_password);
  add("/auth/delete_account", delete_account);
}

}  // namespace quillory::api
