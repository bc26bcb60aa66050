/*
 * Builds the full longest-common-subsequence table over lines, then walks back from the
 * bottom-right corner. The walk emits equal, add and delete operations in reverse and counts the
 * additions and deletions. A final reverse puts the operations in document order.
 */
#include "reference_line_diff.h"

#include <algorithm>
#include <vector>

#include "text_primitives.h"

namespace quillory::engine::testing {

LineDiff referenceLineDiff(std::string_view before, std::string_view after) {
  const auto a = splitLines(before);
  const auto b = splitLines(after);
  const std::size_t n = a.size();
  const std::size_t m = b.size();
  // table[i][j] is the LCS length of the first i lines before and the first j lines after; memory
  // grows as n times m.
  std::vector<std::vector<int>> table(n + 1, std::vector<int>(m + 1, 0));
  for (std::size_t i = 1; i <= n; ++i) {
    for (std::size_t j = 1; j <= m; ++j) {
      table[i][j] = a[i - 1] == b[j - 1] ? table[i - 1][j - 1] + 1
                                         : std::max(table[i - 1][j], table[i][j - 1]);
    }
  }
  LineDiff diff;
  diff.beforeLines = n;
  diff.afterLines = m;
  std::size_t i = n;
  std::size_t j = m;
  while (i > 0 || j > 0) {
    if (i > 0 && j > 0 && a[i - 1] == b[j - 1]) {
      diff.ops.push_back({DiffOpType::kEqual, a[i - 1]});
      --i;
      --j;
    } else if (j > 0 && (i == 0 || table[i][j - 1] >= table[i - 1][j])) {
      diff.ops.push_back({DiffOpType::kAdd, b[j - 1]});
      ++diff.added;
      --j;
    } else {
      diff.ops.push_back({DiffOpType::kDelete, a[i - 1]});
      ++diff.deleted;
      --i;
    }
  }
  std::reverse(diff.ops.begin(), diff.ops.end());
  return diff;
}

}  // namespace quillory::engine::testing
