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

// The account if the password is right; otherwise a 401 Rejection with `refusal`. Spends the
// same hashing effort whether or not the user exists.
store::Account verified_account(ApiContext& context, const std::string& username,
                                const std::string& password, const std::string& refusal) {
  const auto account = context.store.read(
      [&](Repositories& repositories) { return repositories.accounts.find(username); });
  if (!account) {
    context.passwords.verify_nothing(password);
    throw Rejection(401, refusal);
  }
  if (!context.passwords.verify(account->password_hash, password)) throw Rejection(401, refusal);
  return *account;
}

// Like verified_account, and limits wrong passwords per account name, whichever addresses they
// come from: past the budget, a 429 says how long to wait. There is no lockout: the budget
// refills steadily, so guessing slows to the refill rate while the owner waits at most one
// refill, and a right password restores the whole budget. Unknown names count the same, so the
// limit does not tell which names exist.
store::Account checked_account(ApiContext& context, const std::string& username,
                               const std::string& password, const std::string& refusal) {
  // Names and passwords outside the rules can never have been registered.
  if (!auth::is_valid_username(username) || !auth::is_valid_password(password)) {
    throw Rejection(401, refusal);
  }
  const std::string key = "login:" + auth::username_key(username);
  // Taken before the password is checked, so parallel guesses cannot overdraw the budget.
  if (const auto wait =
          context.login_limiter.take(key, context.settings.failed_logins, context.clock())) {
    throw Rejection::too_many("failed logins for this account", *wait);
  }
  auto account = verified_account(context, username, password, refusal);
  context.login_limiter.forget(key);
  return account;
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

http::Response register_account(ApiContext& context, const RequestFields& fields) {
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

http::Response login(ApiContext& context, const RequestFields& fields) {
  const auto account =
      checked_account(context, fields.text("username"), fields.text("password"), kBadCredentials);
  const std::string token = auth::new_token();
  const std::string digest = auth::token_digest(token);
  const store::Millis now = context.clock();
  const store::Millis expires_at = now + context.settings.token_lifetime_ms;
  context.store.write([&](Repositories& repositories) {
    expect_unchanged(repositories, account, kBadCredentials);
    repositories.tokens.remove_expired(account.id, now);
    repositories.tokens.add(account.id, digest, expires_at);
  });
  return http::json_success(
      "Login successful",
      {{"token", token}, {"username", account.username}, {"expires_at", expires_at}});
}

http::Response verify(ApiContext& context, const RequestFields& fields) {
  const std::string username = fields.text("username");
  const auto owner = token_owner(context, fields.text("token"));
  if (!owner || !auth::same_username(owner->username, username)) {
    throw Rejection(401, "Token is invalid or expired, please log in again");
  }
  return http::json_success("Token is valid",
                            {{"username", owner->username}, {"expires_at", owner->expires_at}});
}

http::Response change_password(ApiContext& context, const RequestFields& fields) {
  const std::string refusal = "Current password is incorrect";
  const std::string username = fields.text("username");
  const std::string current_password = fields.text("current_password");
  const std::string new_password = fields.text("new_password");
  if (!auth::is_valid_password(new_password)) throw Rejection(400, kBadPassword);
  const auto account = checked_account(context, username, current_password, refusal);
  const std::string hash = context.passwords.hash(new_password);
  context.store.write([&](Repositories& repositories) {
    expect_unchanged(repositories, account, refusal);
    repositories.accounts.set_password_hash(account.id, hash);
    // Whoever held a token under the old password must prove the new one.
    repositories.tokens.remove_all(account.id);
  });
  return http::json_success("Password changed", {{"username", account.username}});
}

http::Response delete_account(ApiContext& context, const RequestFields& fields) {
  const auto account =
      checked_account(context, fields.text("username"), fields.text("password"), kBadCredentials);
  context.store.write([&](Repositories& repositories) {
    expect_unchanged(repositories, account, kBadCredentials);
    repositories.accounts.remove(account.id);
  });
  http::Response answer = http::json_success("Account deleted", {{"username", account.username}});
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
  add("/auth/verify", verify);
  add("/auth/change_password", change_password);
  add("/auth/delete_account", delete_account);
}

}  // namespace quillory::api
