#pragma once
// Token buckets by key (a client address, a user, an account's failed logins). A bucket holds one
// period's worth of requests and refills continuously, so a client can burst and then keeps its
// steady rate.
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "store/records.h"

namespace quillory::http {

struct RatePolicy {
  double requests = 0;               // per period; 0 switches limiting off
  store::Millis period_ms = 60'000;  // the time a bucket takes to refill completely
};

class RateLimiter {
 public:
  // Memory stays bounded: past `max_keys` buckets, the idle ones are forgotten.
  explicit RateLimiter(std::size_t max_keys = 100000);

  // Takes one request from the key's bucket. Nothing when it is allowed; otherwise the whole
  // seconds to wait before the next one is.
  std::optional<int> take(std::string_view key, const RatePolicy& policy, store::Millis now);

  // Returns one request taken from the key's bucket, for a request that turned out not to count
  // (a login that succeeded, where only failures are limited).
  void give_back(std::string_view key);

 private:
  struct Bucket {
    double available = 0;
    store::Millis updated = 0;
    double capacity = 0;
    store::Millis period_ms = 0;
  };
  void forget_idle(store::Millis now);

  std::mutex mutex_;
  std::size_t max_keys_;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace quillory::http
