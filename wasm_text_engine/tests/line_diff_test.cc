/*
 * Tests diffLines against testing::referenceLineDiff, a walk over the full table. Hand-picked
 * cases pin the exact order of operations. Random documents must then give the same operations and
 * counts: tiny alphabets, edited copies with shared ends, a zero working budget, and a few
 * thousand lines. describe reduces an operation list to a short string, so a mismatch prints
 * readably. RandomDocuments draws from a seeded generator, so each test sees the same inputs on
 * every run.
 */
#include "line_diff.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "reference_line_diff.h"
#include "text_primitives.h"

namespace quillory::engine {
namespace {

// "=a -b +c" style summary of an operation list.
std::string describe(const LineDiff& diff) {
  std::string text;
  for (const DiffOp& op : diff.ops) {
    if (!text.empty()) text += ' ';
    // Any type other than equal or add is shown as '-'.
    text += op.type == DiffOpType::kEqual ? '=' : op.type == DiffOpType::kAdd ? '+' : '-';
    // An operation on an empty line shows as its sign alone: "=a +" means an added empty line.
    text += op.text;
  }
  return text;
}

// Each case gives both texts and the expected description. In "a\r\nb" the carriage return stays
// on its line, so "a\r" and "a" differ.
TEST(LineDiff, DocumentedCases) {
  const struct {
    std::string_view before;
    std::string_view after;
    std::string_view ops;
  } cases[] = {
      {"", "", ""},
      {"a\nb", "a\nc", "=a -b +c"},
      {"a", "a\n", "=a +"},
      {"", "x\ny", "+x +y"},
      {"x\ny", "", "-x -y"},
      // A changed line reads as its deletion followed by its addition.
      {"a\nold\nz", "a\nnew\nz", "=a -old +new =z"},
      // Walking back takes the later of two equal lines.
      {"a", "a\na", "+a =a"},
      {"a\na", "a", "-a =a"},
      {"a\r\nb", "a\nb", "-a\r +a =b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(describe(diffLines(c.before, c.after)), c.ops) << c.before << " -> " << c.after;
    // The reference walk must give the same strings, so these cases pin both implementations.
    EXPECT_EQ(describe(testing::referenceLineDiff(c.before, c.after)), c.ops) << "reference";
  }
}

TEST(LineDiff, SummaryCountsAndJson) {
  const LineDiff diff = diffLines("a\nb", "a\nc");
  EXPECT_EQ(diff.added, 1u);
  EXPECT_EQ(diff.deleted, 1u);
  EXPECT_EQ(diff.beforeLines, 2u);
  EXPECT_EQ(diff.afterLines, 2u);
  EXPECT_EQ(
      toJson(diff),
      R"({"summary":{"added":1,"deleted":1,"beforeLines":2,"afterLines":2},)"
      R"("ops":[{"type":"equal","text":"a"},{"type":"delete","text":"b"},{"type":"add","text":"c"}]})");
  EXPECT_EQ(toJson(diffLines("", "")),
            R"({"summary":{"added":0,"deleted":0,"beforeLines":0,"afterLines":0},"ops":[]})");
}

class RandomDocuments {
 public:
  explicit RandomDocuments(unsigned seed) : random_(seed) {}

  // Lines drawn from a tiny alphabet, so equal lines and ties are everywhere.
  std::string document(std::size_t maxLines, int alphabet) {
    // Zero lines is possible and gives the empty document.
    const std::size_t lines = std::uniform_int_distribution<std::size_t>(0, maxLines)(random_);
    std::string text;
    for (std::size_t k = 0; k < lines; ++k) {
      // Lines are joined by line feeds with no trailing feed.
      if (k > 0) text += '\n';
      text += static_cast<char>('a' + std::uniform_int_distribution<int>(0, alphabet - 1)(random_));
    }
    return text;
  }

  // A copy with a few lines changed, inserted or deleted, keeping long shared prefixes and
  // suffixes.
  std::string edited(const std::string& text, int edits, int alphabet) {
    std::vector<std::string> lines;
    // The empty text yields no lines. A text ending in a line feed yields a final empty line,
    // which the join below turns back into the trailing feed.
    for (std::string_view line : splitLines(text)) lines.emplace_back(line);
    for (int k = 0; k < edits; ++k) {
      // at may equal the size, so an insertion can append at the end.
      const std::size_t at = std::uniform_int_distribution<std::size_t>(0, lines.size())(random_);
      const std::string line(
          1, static_cast<char>('a' + std::uniform_int_distribution<int>(0, alphabet - 1)(random_)));
      const int kind = std::uniform_int_distribution<int>(0, 2)(random_);
      // An empty list can only take an insertion. A change or deletion drawn at the end position
      // does nothing, so fewer edits than requested may happen.
      if (kind == 0 || lines.empty()) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), line);
      } else if (at < lines.size()) {
        if (kind == 1)
          lines[at] = line;
        else
          lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
      }
    }
    std::string result;
    for (std::size_t k = 0; k < lines.size(); ++k) result += (k ? "\n" : "") + lines[k];
    return result;
  }

  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

 private:
  std::mt19937 random_;
};

void expectSameAsReference(const std::string& before, const std::string& after,
                           const LineDiffOptions& options) {
  const LineDiff fast = diffLines(before, after, options);
  const LineDiff reference = testing::referenceLineDiff(before, after);
  // The operation strings are compared first, so a failing case prints both documents in full.
  ASSERT_EQ(describe(fast), describe(reference)) << "before:\n" << before << "\nafter:\n" << after;
  ASSERT_EQ(fast.added, reference.added);
  ASSERT_EQ(fast.deleted, reference.deleted);
}

TEST(LineDiff, RandomTinyAlphabetsMatchTheTableWalk) {
  RandomDocuments random(7);
  for (int round = 0; round < 4000; ++round) {
    const int alphabet = random.pick(1, 4);
    // Every fourth round uses documents of up to 150 lines; the rest use at most 20.
    const std::size_t maxLines = round % 4 == 0 ? 150 : 20;
    expectSameAsReference(random.document(maxLines, alphabet), random.document(maxLines, alphabet),
                          {});
  }
}

TEST(LineDiff, RandomEditsWithSharedEndsMatchTheTableWalk) {
  RandomDocuments random(11);
  for (int round = 0; round < 1500; ++round) {
    const int alphabet = random.pick(2, 6);
    const std::string before = random.document(200, alphabet);
    expectSameAsReference(before, random.edited(before, random.pick(1, 6), alphabet), {});
  }
}

// A working budget of zero forces the smallest segments, so the walk recomputes columns from
// checkpoints and over partial rows all the time.
TEST(LineDiff, SegmentedTableMatchesTheTableWalk) {
  RandomDocuments random(13);
  for (int round = 0; round < 1500; ++round) {
    const int alphabet = random.pick(1, 5);
    const std::string before = random.document(round % 5 == 0 ? 300 : 90, alphabet);
    const std::string after = round % 2 ? random.edited(before, random.pick(1, 30), alphabet)
                                        : random.document(300, alphabet);
    expectSameAsReference(before, after, LineDiffOptions{0});
  }
}

TEST(LineDiff, LargeDocumentsWithFewChangesStayExact) {
  RandomDocuments random(17);
  std::string before;
  // 3000 lines drawn from 401 values, each ending in a line feed, so many lines repeat and the
  // text ends with an empty line.
  for (int k = 0; k < 3000; ++k) before += "line " + std::to_string(random.pick(0, 400)) + "\n";
  // The inserted and changed lines are single letters from "a" to "c", which never equal any "line
  // N" line.
  const std::string after = random.edited(before, 60, 3);
  expectSameAsReference(before, after, {});
  // The same pair is run with the default options and with a working budget of 4096.
  expectSameAsReference(before, after, LineDiffOptions{4096});
}

}  // namespace
}  // namespace quillory::engine
