#include "edit_levels.h"

#include <algorithm>

namespace quillory::engine {

namespace {

std::size_t levelStart(std::size_t d) { return d * (d + 1) / 2; }

}  // namespace

std::optional<EditLevels> EditLevels::compute(std::span<const std::uint32_t> a,
                                              std::span<const std::uint32_t> b,
                                              std::size_t maxBytes, std::size_t maxSteps) {
  const auto n = static_cast<std::ptrdiff_t>(a.size());
  const auto m = static_cast<std::ptrdiff_t>(b.size());
  EditLevels levels;
  std::size_t steps = 0;
  for (std::size_t d = 0;; ++d) {
    if (levelStart(d + 1) * sizeof(std::int32_t) > maxBytes || steps > maxSteps)
      return std::nullopt;
    levels.rows_.resize(levelStart(d + 1), -1);
    const auto level = static_cast<std::ptrdiff_t>(d);
    std::int32_t* const current = &levels.rows_[levelStart(d)];
    // Rows of the two levels before, indexed by diagonal (only read inside their ranges).
    const std::int32_t* const oneBefore = d >= 1 ? &levels.rows_[levelStart(d - 1)] : nullptr;
    const std::int32_t* const twoBefore = d >= 2 ? &levels.rows_[levelStart(d - 2)] : nullptr;
    const auto at = [](const std::int32_t* rows, std::ptrdiff_t levelOf, std::ptrdiff_t k) {
      return (k < -levelOf || k > levelOf) ? -1 : rows[(k + levelOf) / 2];
    };
    bool reachedEnd = false;
    const std::ptrdiff_t lowestDiagonal = std::max(-level, -n);
    for (std::ptrdiff_t k = lowestDiagonal + (lowestDiagonal + level) % 2; k <= std::min(level, m);
         k += 2) {
      std::ptrdiff_t row = d == 0 ? 0 : -1;
      if (d > 0) {
        // One deletion from diagonal k + 1 or one addition from diagonal k − 1, or no more than
        // d − 2 edits. A step that would leave the table lands on its edge instead, which is a
        // neighbour of the same cell and so within d edits too.
        const std::int32_t fromAbove = at(oneBefore, level - 1, k + 1);
        if (fromAbove >= 0) row = fromAbove + 1;
        row = std::max<std::ptrdiff_t>(row, at(oneBefore, level - 1, k - 1));
        if (d >= 2) row = std::max<std::ptrdiff_t>(row, at(twoBefore, level - 2, k));
        if (row < 0) continue;
        row = std::clamp(row, std::max<std::ptrdiff_t>(0, -k), std::min(n, m - k));
      }
      while (row < n && row + k < m &&
             a[static_cast<std::size_t>(row)] == b[static_cast<std::size_t>(row + k)]) {
        ++row;
        ++steps;
      }
      ++steps;
      current[(k + level) / 2] = static_cast<std::int32_t>(row);
      if (k == m - n && row == n) reachedEnd = true;
    }
    if (reachedEnd) {
      levels.distance_ = d;
      return levels;
    }
  }
}

std::int32_t EditLevels::row(std::size_t d, std::ptrdiff_t k) const {
  const auto level = static_cast<std::ptrdiff_t>(d);
  if (k < -level || k > level) return -1;
  return rows_[levelStart(d) + static_cast<std::size_t>((k + level) / 2)];
}

bool EditLevels::within(std::size_t d, std::ptrdiff_t k, std::size_t i) const {
  // E(i, i + k) has the parity of k.
  if ((k + static_cast<std::ptrdiff_t>(d)) % 2 != 0) {
    if (d == 0) return false;
    --d;
  }
  const std::int32_t furthest = row(d, k);
  return furthest >= 0 && static_cast<std::size_t>(furthest) >= i;
}

}  // namespace quillory::engine
