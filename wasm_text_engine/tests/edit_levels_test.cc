/*
 * Checks EditLevels against a brute-force table using random symbol sequences. It compares the
 * reported distance and, for every cell (i, j) and every level d up to that distance, whether
 * within(d, k, i) agrees with the table's insert-and-delete edit count being at most d. The second
 * test checks that compute returns no value when either of its two budgets is too small.
 */
#include "edit_levels.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace quillory::engine {
namespace {

// E(i, j) = i + j − 2·LCS of the prefixes, from the full table.
std::vector<std::vector<std::size_t>> editTable(const std::vector<std::uint32_t>& a,
                                                const std::vector<std::uint32_t>& b) {
  std::vector<std::vector<std::size_t>> lcs(a.size() + 1,
                                            std::vector<std::size_t>(b.size() + 1, 0));
  std::vector<std::vector<std::size_t>> edits(a.size() + 1,
                                              std::vector<std::size_t>(b.size() + 1, 0));
  for (std::size_t i = 0; i <= a.size(); ++i) {
    for (std::size_t j = 0; j <= b.size(); ++j) {
      if (i > 0 && j > 0) {
        // This is the standard LCS recurrence over prefixes of lengths i and j; row 0 and column 0
        // stay 0.
        lcs[i][j] =
            a[i - 1] == b[j - 1] ? lcs[i - 1][j - 1] + 1 : std::max(lcs[i - 1][j], lcs[i][j - 1]);
      }
      // Here only insertion and deletion count: a = {0,1} and b = {1} share an LCS of 1, so the
      // cell is 2 + 1 − 2 = 1.
      edits[i][j] = i + j - 2 * lcs[i][j];
    }
  }
  return edits;
}

TEST(EditLevels, AnswersEveryCellOfTheTable) {
  // A fixed seed makes every run draw the same 400 pairs, so a failure can be reproduced.
  std::mt19937 random(3);
  for (int round = 0; round < 400; ++round) {
    const auto sequence = [&](std::uint32_t letters) {
      std::vector<std::uint32_t> symbols(std::uniform_int_distribution<std::size_t>(1, 30)(random));
      for (auto& s : symbols)
        s = std::uniform_int_distribution<std::uint32_t>(0, letters - 1)(random);
      return symbols;
    };
    // Alphabets cycle through 1 to 4 symbols. With one symbol, the sequences differ only in
    // length.
    const std::uint32_t letters = 1 + static_cast<std::uint32_t>(round % 4);
    const auto a = sequence(letters);
    const auto b = sequence(letters);
    // Both budgets are 2^20, far more than any pair of sequences of at most 30 symbols needs, so
    // compute must succeed.
    const auto levels = EditLevels::compute(a, b, std::size_t{1} << 20, std::size_t{1} << 20);
    ASSERT_TRUE(levels.has_value());
    const auto edits = editTable(a, b);
    ASSERT_EQ(levels->distance(), edits[a.size()][b.size()]);
    for (std::size_t i = 0; i <= a.size(); ++i) {
      for (std::size_t j = 0; j <= b.size(); ++j) {
        for (std::size_t d = 0; d <= levels->distance(); ++d) {
          // Cells are addressed by diagonal k = j − i and row i, so k ranges from −a.size() to
          // b.size().
          const auto k = static_cast<std::ptrdiff_t>(j) - static_cast<std::ptrdiff_t>(i);
          ASSERT_EQ(levels->within(d, k, i), edits[i][j] <= d)
              << "round " << round << " cell " << i << "," << j << " d " << d;
        }
      }
    }
  }
}

TEST(EditLevels, GivesUpBeyondItsBudgets) {
  const std::vector<std::uint32_t> a = {0, 1, 2, 3, 4, 5, 6, 7};
  const std::vector<std::uint32_t> b = {8, 9, 10, 11, 12, 13, 14, 15};
  // The two sequences share no symbol, so they need 16 edits. Cutting either budget here makes
  // compute give up.
  EXPECT_FALSE(EditLevels::compute(a, b, 64, 1000).has_value());
  EXPECT_FALSE(EditLevels::compute(a, b, 1 << 20, 10).has_value());
  // With no common symbol the LCS is 0, so the distance is 8 + 8.
  EXPECT_EQ(EditLevels::compute(a, b, 1 << 20, 1000)->distance(), 16u);
}

}  // namespace
}  // namespace quillory::engine
