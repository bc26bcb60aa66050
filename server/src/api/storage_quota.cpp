/*
 * Refuses, with a 507, any change that would grow an account's stored bytes past its quota.
 */
#include "api/storage_quota.h"

#include <algorithm>
#include <string>

#include "api/rejection.h"

namespace quillory::api {

void check_quota(std::string_view what, const StorageChange& change) {
  if (change.added <= change.freed) return;
  // min keeps used minus freed from wrapping. With used 100, freed 30, added 50 and allowed 110,
  // after is 120, which is refused as needing 20 more.
  const std::uint64_t after = change.used - std::min(change.freed, change.used) + change.added;
  if (after <= change.allowed) return;
  throw Rejection(507, std::string(what) + " is full: " + std::to_string(change.used) + " of " +
                           std::to_string(change.allowed) + " bytes used, this change needs " +
                           std::to_string(change.added - change.freed) +
                           " more; delete documents or versions to make room");
}

}  // namespace quillory::api
