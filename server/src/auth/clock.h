#pragma once
#include <chrono>
#include <functional>

#include "store/records.h"

namespace quillory::auth {

// The service's source of the current time, handed in rather than read directly so that expiry
// rules can be exercised without waiting.
using Clock = std::function<store::Millis()>;

inline store::Millis system_millis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace quillory::auth
