#pragma once
// Who has a shared document open: each visitor reports itself every few seconds, and counts as
// online until its report is older than the board's window. Kept in memory only; a restart
// forgets it within one report period. Bounded per document and in total, so that made-up
// visitors cannot grow it without end.
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "store/records.h"

namespace quillory::share {

struct Presence {
  std::string viewer_id;
  std::string viewer_name;
  bool can_edit = false;
  bool is_editing = false;
  store::Millis seen_at = 0;
};

struct PresenceLimits {
  store::Millis window_ms = 15'000;  // three report periods of the page
  std::size_t per_share = 100;
  std::size_t shares = 10'000;
};

class PresenceBoard {
 public:
  explicit PresenceBoard(PresenceLimits limits = {}) : limits_(limits) {}

  // Records the report and answers who is online on that share, oldest arrival first. A report
  // past the limits is not recorded but still answered.
  std::vector<Presence> report(const std::string& share_id, Presence presence, store::Millis now);

 private:
  void forget_stale(store::Millis now);

  std::mutex mutex_;
  PresenceLimits limits_;
  std::map<std::string, std::vector<Presence>, std::less<>> by_share_;
};

}  // namespace quillory::share
