#pragma once
// Growing waits between wrong passwords for one account from one client address. A few tries
// are free, for typing mistakes; after that each wrong password doubles the wait before the next
// try from that address. A right password clears the count, and so does a quiet login window.
// Other addresses are not held back by it, so guessing from one address cannot keep the owner
// out.
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "store/records.h"

namespace quillory::auth {

struct LoginDelayPolicy {
  int free_failures = 5;
  store::Millis first_delay_ms = 1000;
  store::Millis longest_delay_ms = 15 * 60'000;
  // A count idle this long after its wait ended starts over.
  store::Millis forget_after_ms = 15 * 60'000;
};

class LoginDelays {
 public:
  // Memory stays bounded: past `max_keys` counts, the ones that no longer hold anyone back go.
  explicit LoginDelays(std::size_t max_keys = 100000);

  // Counts an attempt for `key` as a failure, before its password is checked so that parallel
  // guesses cannot slip in under one count. Nothing when the attempt may go ahead; otherwise the
  // whole seconds until it may, and nothing is counted.
  std::optional<int> take(std::string_view key, const LoginDelayPolicy& policy, store::Millis now);

  // The attempt succeeded: the key starts over.
  void forget(std::string_view key);

 private:
  struct Count {
    int failures = 0;
    store::Millis allowed_at = 0;
  };
  void make_room(const LoginDelayPolicy& policy, store::Millis now);

  std::mutex mutex_;
  std::size_t max_keys_;
  std::unordered_map<std::string, Count> counts_;
};

}  // namespace quillory::auth
