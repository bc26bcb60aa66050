#pragma once
// What the endpoint handlers work with. Built once in main and shared by all requests.
#include "auth/clock.h"
#include "auth/login_delays.h"
#include "auth/password_hasher.h"
#include "http/rate_limiter.h"
#include "store/repositories.h"
#include "uploads/upload_folder.h"
#include "uploads/upload_form.h"

namespace quillory::api {

// Bytes one account may keep; the defaults live with the command line (config/settings.h).
struct StorageQuotas {
  std::uint64_t document_bytes = 256ULL * 1024 * 1024;
  std::uint64_t history_bytes = 1024ULL * 1024 * 1024;
};

// The defaults live with the command line (config/settings.h).
struct UploadSettings {
  uploads::UploadFolder folder;
  uploads::FormLimits limits{32ULL * 1024 * 1024, 10};
  std::uint64_t account_bytes = 512ULL * 1024 * 1024;
  http::RatePolicy guest_rate{20, 60 * 60 * 1000};  // per client address, uploads per hour
  store::Millis guest_lifetime_ms = 2 * 60 * 60 * 1000;
};

// The defaults live with the command line (config/settings.h).
struct ApiSettings {
  store::Millis token_lifetime_ms = 0;
  store::Millis renewal_lifetime_ms = 0;
  http::RatePolicy guest_rate;  // per client address, for requests without a valid token
  http::RatePolicy user_rate;   // per logged-in user
  // Wrong passwords per account from addresses it never logged in from, taken together.
  http::RatePolicy failed_logins;
  auth::LoginDelayPolicy login_delays;  // wrong passwords per account and address
  StorageQuotas quotas;
  UploadSettings uploads;
};

struct ApiContext {
  store::Store& store;
  auth::PasswordHasher& passwords;
  http::RateLimiter& limiter;
  // Apart from `limiter`, so that a flood of addresses that fills it cannot reset an account's
  // count of wrong passwords.
  http::RateLimiter& login_limiter;
  auth::LoginDelays& login_delays;
  auth::Clock clock;
  ApiSettings settings;
};

}  // namespace quillory::api
