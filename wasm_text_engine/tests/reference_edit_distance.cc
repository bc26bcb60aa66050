/*
 * Computes the Levenshtein distance over bytes with two rolling rows of the classic
 * dynamic-programming table, giving a plain ground truth for the faster distance.
 */
#include "reference_edit_distance.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace quillory::engine::testing {

std::size_t referenceEditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> previous(b.size() + 1);
  std::vector<std::size_t> current(b.size() + 1);
  // Row 0: reaching the first j bytes of b from nothing takes j insertions.
  std::iota(previous.begin(), previous.end(), 0);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t substitution = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitution});
    }
    // After the swap, previous holds row i, so the result is read from previous. This also covers
    // an empty a, where row 0 is the answer.
    std::swap(previous, current);
  }
  return previous[b.size()];
}

}  // namespace quillory::engine::testing
