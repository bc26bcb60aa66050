/*
 * Holds, per key, a failure count and the moment the next attempt is allowed, all under one mutex.
 * take drops a count whose wait ended long enough ago, refuses while a wait lasts, and otherwise
 * counts the attempt and sets the next wait. forget removes a key, and make_room trims the map
 * before a new key would pass max_keys_.
 */
#include "auth/login_delays.h"

#include <algorithm>

namespace quillory::auth {
namespace {

bool forgettable(store::Millis allowed_at, const LoginDelayPolicy& policy, store::Millis now) {
  return now - allowed_at >= policy.forget_after_ms;
}

// With the defaults, failures 1 to 4 cost nothing, the fifth gives 1000 ms, the sixth 2000, the
// seventh 4000, doubling up to the 15-minute cap; the break stops doubling once the cap is
// reached, so a large count cannot overflow.
store::Millis delay_after(int failures, const LoginDelayPolicy& policy) {
  if (failures < policy.free_failures) return 0;
  store::Millis delay = policy.first_delay_ms;
  for (int doubling = policy.free_failures; doubling < failures; ++doubling) {
    if (delay >= policy.longest_delay_ms) break;
    delay *= 2;
  }
  return std::min(delay, policy.longest_delay_ms);
}

}  // namespace

LoginDelays::LoginDelays(std::size_t max_keys) : max_keys_(max_keys) {}

std::optional<int> LoginDelays::take(std::string_view key, const LoginDelayPolicy& policy,
                                     store::Millis now) {
  std::lock_guard lock(mutex_);
  auto it = counts_.find(std::string(key));
  if (it != counts_.end() && forgettable(it->second.allowed_at, policy, now)) {
    counts_.erase(it);
    it = counts_.end();
  }
  if (it == counts_.end()) {
    if (counts_.size() >= max_keys_) make_room(policy, now);
    // A new count's allowed_at is now, so this first attempt goes ahead.
    it = counts_.emplace(std::string(key), Count{0, now}).first;
  }
  Count& count = it->second;
  if (now < count.allowed_at) {
    const store::Millis wait_ms = count.allowed_at - now;
    // Rounds up: 1500 ms left answers 2 seconds.
    return static_cast<int>((wait_ms + 999) / 1000);
  }
  ++count.failures;
  count.allowed_at = now + delay_after(count.failures, policy);
  return std::nullopt;
}

void LoginDelays::forget(std::string_view key) {
  std::lock_guard lock(mutex_);
  counts_.erase(std::string(key));
}

void LoginDelays::make_room(const LoginDelayPolicy& policy, store::Millis now) {
  std::erase_if(counts_, [&](const auto& entry) {
    return forgettable(entry.second.allowed_at, policy, now);
  });
  if (counts_.size() < max_keys_) return;
  // Counts still within their free tries hold nobody back; dropping them costs the least.
  std::erase_if(counts_,
                [&](const auto& entry) { return entry.second.failures < policy.free_failures; });
  // Under a flood of distinct addresses, starting over is the lesser harm than unbounded memory.
  if (counts_.size() >= max_keys_) counts_.clear();
}

}  // namespace quillory::auth
