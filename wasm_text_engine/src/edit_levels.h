// Furthest-reaching points of Myers' O(ND) diff, kept for every edit count.
//
// E(i, j) = i + j − 2·L[i][j] is the edit distance between the first i lines of `a` and the first
// j of `b`; it never falls along a diagonal k = j − i. So "E(i, j) <= d" is "the furthest point
// of diagonal k within d edits lies at row i or beyond", and for documents that differ in D lines
// the whole table is answered by about D²/2 stored rows instead of n·m cells.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quillory::engine {

class EditLevels {
 public:
  // Runs the forward pass up to the edit distance of `a` and `b`, or answers nothing once the
  // stored rows would pass `maxBytes` or the work would pass `maxSteps` (use the bit table then).
  static std::optional<EditLevels> compute(std::span<const std::uint32_t> a,
                                           std::span<const std::uint32_t> b, std::size_t maxBytes,
                                           std::size_t maxSteps);

  std::size_t distance() const { return distance_; }

  // Whether E(i, i + k) <= d, for a cell (i, i + k) inside the table and d <= distance().
  bool within(std::size_t d, std::ptrdiff_t k, std::size_t i) const;

 private:
  EditLevels() = default;

  // The stored row of diagonal k at level d, or −1 when there is none.
  std::int32_t row(std::size_t d, std::ptrdiff_t k) const;

  // Level d holds d + 1 rows, for diagonals −d, −d + 2, …, d; −1 marks a diagonal outside the
  // table. Each row is the furthest one with at most d edits (not exactly d), so rows never fall
  // from level d − 2 to level d.
  std::vector<std::int32_t> rows_;
  std::size_t distance_ = 0;
};

}  // namespace quillory::engine
