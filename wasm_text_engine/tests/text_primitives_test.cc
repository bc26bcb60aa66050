/*
 * Covers the low-level text helpers that the other engine parts build on: line splitting, key
 * normalisation, tokenising, occurrence search, UTF-8-aware slicing and match snippets. Every
 * offset checked is a byte offset.
 */
#include "text_primitives.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillory::engine {
namespace {

using Strings = std::vector<std::string>;

// Copies the views into owned strings so gtest can compare and print them.
Strings strings(const std::vector<std::string_view>& views) { return {views.begin(), views.end()}; }

TEST(SplitLines, SplitsAtLineFeedsOnly) {
  // Splitting yields one more piece than there are '\n' bytes, except that empty text gives none,
  // and a '\r' stays on its line.
  const struct {
    std::string_view text;
    Strings lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a", ""}},
      {"\n", {"", ""}},
      {"a\r\nb", {"a\r", "b"}},
      {"a\n\nb\n", {"a", "", "b", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(strings(splitLines(c.text)), c.lines) << c.text;
}

TEST(Keys, NormalizeFoldsAsciiAndTrimsAsciiSpace) {
  // normalizeKey trims ASCII whitespace, including vertical tab and form feed, and lower-cases
  // ASCII letters only.
  EXPECT_EQ(normalizeKey("  \t Hello World\r\n"), "hello world");
  EXPECT_EQ(normalizeKey("ÄBC 中文"), "Äbc 中文");  // only ASCII letters fold
  EXPECT_EQ(normalizeKey("\v\f"), "");
}

TEST(Keys, CompactKeepsWordBytesAndNonAscii) {
  // compactKey keeps ASCII letters, digits and '_' lower-cased, plus every non-ASCII byte, and
  // drops the rest, so '.', '-' and '!' vanish.
  EXPECT_EQ(compactKey(" Export PDF "), "exportpdf");
  EXPECT_EQ(compactKey("导出 PDF"), "导出pdf");
  EXPECT_EQ(compactKey(".md file_a-b!"), "mdfile_ab");
  EXPECT_EQ(compactKey("+-*/"), "");
}

TEST(TokenizeText, WordsAndNonAsciiRunsInOrder) {
  // When the flag is true, case is kept; otherwise tokens are lower-cased. Duplicates stay, in
  // text order.
  EXPECT_EQ(tokenizeText("Hello, World_2 hello", false), (Strings{"hello", "world_2", "hello"}));
  EXPECT_EQ(tokenizeText("Hello", true), (Strings{"Hello"}));
  // A non-ASCII byte ends a word and starts a run of all following non-ASCII bytes.
  EXPECT_EQ(tokenizeText("abc中文def 测试", false), (Strings{"abc", "中文", "def", "测试"}));
  // Full-width punctuation is non-ASCII, so it joins the run instead of ending it.
  EXPECT_EQ(tokenizeText("中文，标点", false), (Strings{"中文，标点"}));
  EXPECT_EQ(tokenizeText("--- !! ", false), Strings{});
}

TEST(FindAllOccurrences, OverlappingAndCaseFolded) {
  // Matches may overlap, so "aa" in "aaa" starts at both 0 and 1. The third argument is case
  // sensitivity, and an empty needle finds nothing.
  EXPECT_EQ(findAllOccurrences("aaa", "aa", true), (std::vector<ByteRange>{{0, 2}, {1, 3}}));
  EXPECT_EQ(findAllOccurrences("Note NOTES", "note", false),
            (std::vector<ByteRange>{{0, 4}, {5, 9}}));
  EXPECT_EQ(findAllOccurrences("Note NOTES", "note", true), std::vector<ByteRange>{});
  EXPECT_EQ(findAllOccurrences("abc", "", false), std::vector<ByteRange>{});
}

TEST(FindAllOccurrences, OnlyAtCharacterBoundaries) {
  const std::string text = "中";  // E4 B8 AD
  // A match may not start or end inside a multi-byte character, so the trailing bytes of "中" alone
  // are never found.
  EXPECT_TRUE(findAllOccurrences(text, "\xAD", true).empty());
  EXPECT_TRUE(findAllOccurrences(text, "\xB8\xAD", true).empty());
  EXPECT_EQ(findAllOccurrences("x中x", "中", true), (std::vector<ByteRange>{{1, 4}}));
}

TEST(Utf8Slice, WidensToWholeCharactersAndClamps) {
  const std::string text = "a中b";  // a, 3 bytes, b
  // A range that cuts into a character widens to cover it. An end past the text is clamped, and a
  // start past the text or past the end yields empty.
  EXPECT_EQ(utf8Slice(text, 2, 3), "中");
  EXPECT_EQ(utf8Slice(text, 1, 2), "中");
  EXPECT_EQ(utf8Slice(text, 0, 100), text);
  EXPECT_EQ(utf8Slice(text, 50, 100), "");
  EXPECT_EQ(utf8Slice(text, 3, 1), "");
}

TEST(MatchSnippet, KeepsTwentyFourBytesOfContext) {
  const std::string text = std::string(30, 'x') + "HIT" + std::string(30, 'y');
  // The snippet keeps 24 bytes of context on each side of the hit, and short text is returned
  // whole.
  EXPECT_EQ(matchSnippet(text, {30, 33}), std::string(24, 'x') + "HIT" + std::string(24, 'y'));
  EXPECT_EQ(matchSnippet("short HIT", {6, 9}), "short HIT");
}

}  // namespace
}  // namespace quillory::engine
