/*
 * Keeps, under one mutex, a map from share id to the visitors heard within the window. report
 * drops that share's stale entries, then updates or appends the reporter and returns the list.
 * forget_stale takes no lock of its own and runs only inside report.
 */
#include "share/presence_board.h"

#include <algorithm>

namespace quillory::share {

void PresenceBoard::forget_stale(store::Millis now) {
  for (auto it = by_share_.begin(); it != by_share_.end();) {
    std::erase_if(it->second, [&](const Presence& presence) {
      return now - presence.seen_at >= limits_.window_ms;
    });
    it = it->second.empty() ? by_share_.erase(it) : std::next(it);
  }
}

std::vector<Presence> PresenceBoard::report(const std::string& share_id, Presence presence,
                                            store::Millis now) {
  std::lock_guard lock(mutex_);
  auto found = by_share_.find(share_id);
  // Only when a new share would pass the total is every share pruned, and shares left empty are
  // erased. If the map is still full, the reporter gets back only itself, unrecorded.
  if (found == by_share_.end() && by_share_.size() >= limits_.shares) {
    forget_stale(now);
    found = by_share_.end();
  }
  if (found == by_share_.end() && by_share_.size() < limits_.shares) {
    found = by_share_.try_emplace(share_id).first;
  }
  if (found == by_share_.end()) return {presence};
  auto& online = found->second;
  std::erase_if(online,
                [&](const Presence& other) { return now - other.seen_at >= limits_.window_ms; });
  presence.seen_at = now;
  // A known viewer is replaced in place and keeps its arrival position. A new viewer past
  // per_share is dropped but still sees the others.
  const auto same = std::ranges::find(online, presence.viewer_id, &Presence::viewer_id);
  if (same != online.end()) {
    *same = presence;
  } else if (online.size() < limits_.per_share) {
    online.push_back(presence);
  }
  return online;
}

}  // namespace quillory::share
