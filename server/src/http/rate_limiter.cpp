/*
 * Keeps one token bucket per key in a map guarded by one mutex. take refills a bucket for the time
 * since its last update, then spends one token; give_back adds one token, capped at the capacity.
 * A new key starts full. When the map is at its limit before an insert, fully refilled buckets are
 * dropped, and the whole map is cleared if it is still at the limit.
 */
#include "http/rate_limiter.h"

#include <algorithm>
#include <cmath>

namespace quillory::http {
namespace {

// Tokens per millisecond. A period of zero or less counts as 1 ms, so the division stays finite.
double refill_per_milli(double capacity, store::Millis period_ms) {
  return capacity / static_cast<double>(std::max<store::Millis>(1, period_ms));
}

}  // namespace

RateLimiter::RateLimiter(std::size_t max_keys) : max_keys_(max_keys) {}

std::optional<int> RateLimiter::take(std::string_view key, const RatePolicy& policy,
                                     store::Millis now) {
  if (policy.requests <= 0) return std::nullopt;  // limiting switched off
  std::lock_guard lock(mutex_);
  auto it = buckets_.find(std::string(key));
  if (it == buckets_.end()) {
    if (buckets_.size() >= max_keys_) forget_idle(now);
    it = buckets_
             .emplace(std::string(key),
                      Bucket{policy.requests, now, policy.requests, policy.period_ms})
             .first;
  }
  Bucket& bucket = it->second;
  // A clock that went backwards adds no tokens rather than removing some.
  const double elapsed = static_cast<double>(std::max<store::Millis>(0, now - bucket.updated));
  const double rate = refill_per_milli(policy.requests, policy.period_ms);
  // The policy passed in replaces the stored one on every call, so a changed policy applies from
  // the next request on.
  bucket.capacity = policy.requests;
  bucket.period_ms = policy.period_ms;
  bucket.available = std::min(bucket.capacity, bucket.available + elapsed * rate);
  bucket.updated = now;
  if (bucket.available >= 1.0) {
    bucket.available -= 1.0;
    return std::nullopt;
  }
  // Example: 60 requests per 60,000 ms refill 0.001 tokens per ms; with 0.25 tokens left the wait
  // is 750 ms, rounded up to 1 second, and never less than 1.
  const double wait_ms = (1.0 - bucket.available) / rate;
  return std::max(1, static_cast<int>(std::ceil(wait_ms / 1000.0)));
}

void RateLimiter::give_back(std::string_view key) {
  std::lock_guard lock(mutex_);
  auto it = buckets_.find(std::string(key));
  if (it != buckets_.end()) {
    // The refill is not brought up to date here; the next take adds the elapsed time.
    it->second.available = std::min(it->second.capacity, it->second.available + 1.0);
  }
}

void RateLimiter::forget_idle(store::Millis now) {
  // A bucket that has refilled completely behaves exactly like a new one.
  std::erase_if(buckets_, [now](const auto& entry) {
    const Bucket& bucket = entry.second;
    const double refilled =
        bucket.available + static_cast<double>(now - bucket.updated) *
                               refill_per_milli(bucket.capacity, bucket.period_ms);
    return refilled >= bucket.capacity;
  });
  // Under a flood of distinct addresses nothing is idle; starting over then is the lesser harm
  // than unbounded memory.
  if (buckets_.size() >= max_keys_) buckets_.clear();
}

}  // namespace quillory::http
