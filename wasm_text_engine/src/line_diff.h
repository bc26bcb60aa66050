// Exact line diff: the operation list of the longest-common-subsequence table walked back from
// the end, where equal lines are taken first and, between an addition and a deletion of equal
// worth, the addition (so a changed line reads as its deletion followed by its addition).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillory::engine {

enum class DiffOpType { kEqual, kAdd, kDelete };

struct DiffOp {
  DiffOpType type;
  std::string_view text;  // one line, pointing into the compared texts
  friend bool operator==(const DiffOp&, const DiffOp&) = default;
};

struct LineDiff {
  std::vector<DiffOp> ops;  // in document order
  std::size_t added = 0;
  std::size_t deleted = 0;
  std::size_t beforeLines = 0;
  std::size_t afterLines = 0;
};

struct LineDiffOptions {
  // Working memory for the table beyond O(n + m): edit levels are given up beyond it, and the
  // bit table recomputes parts of itself instead of holding all of it (never more than n·m/8
  // bytes).
  std::size_t workingBytes = std::size_t{32} << 20;
};

// Compares splitLines(before) with splitLines(after), lines byte for byte. The answer's views
// point into `before` and `after`.
LineDiff diffLines(std::string_view before, std::string_view after,
                   const LineDiffOptions& options = {});

std::string toJson(const LineDiff& diff);

}  // namespace quillory::engine
