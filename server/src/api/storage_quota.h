#pragma once
// How much one account may store, checked inside the write that would store more, so that one
// account can take neither the service's disk nor, through huge answers, its memory.
#include <cstdint>
#include <string_view>

namespace quillory::api {

struct StorageChange {
  std::uint64_t used = 0;     // bytes the account holds now
  std::uint64_t freed = 0;    // bytes the change replaces (the old text of a saved document)
  std::uint64_t added = 0;    // bytes the change stores
  std::uint64_t allowed = 0;  // the quota
};

// Throws a 507 Rejection naming `what` ("Document storage"), the bytes used, needed and allowed
// when the change would take the account past its quota. A change that does not grow what the
// account holds always passes, so an account over a lowered quota can still shrink.
void check_quota(std::string_view what, const StorageChange& change);

}  // namespace quillory::api
