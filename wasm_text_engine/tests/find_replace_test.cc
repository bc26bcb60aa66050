/*
 * Tests findInText and replaceAllText together with their JSON. The cases cover overlapping finds,
 * empty queries, byte offsets inside Chinese text, escaping, and non-overlapping replacement from
 * left to right.
 */
#include "find_replace.h"

#include <gtest/gtest.h>

#include <string>

namespace quillory::engine {
namespace {

TEST(FindInText, OverlappingMatchesWithSnippets) {
  // The snippet is the whole text each time because 24 context bytes cover all three bytes.
  EXPECT_EQ(
      toJson(findInText("aaa", "aa", true)),
      R"({"query":"aa","count":2,"matches":[{"start":0,"end":2,"snippet":"aaa"},{"start":1,"end":3,"snippet":"aaa"}]})");
}

TEST(FindInText, EmptyQueryFindsNothing) {
  EXPECT_EQ(toJson(findInText("abc", "", false)), R"({"query":"","count":0,"matches":[]})");
}

TEST(FindInText, ByteOffsetsInChineseTextAndEscapedQuery) {
  const FindResult result = findInText("中文\"Quote\"中文", "\"quote\"", false);
  ASSERT_EQ(result.matches.size(), 1u);
  // "中文" takes 6 bytes in UTF-8, so the quote starts at byte 6. The 7-byte query ends at 13, and
  // case folding matches "Quote".
  EXPECT_EQ(result.matches[0].range, (ByteRange{6, 13}));
  EXPECT_EQ(
      toJson(result),
      R"({"query":"\"quote\"","count":1,"matches":[{"start":6,"end":13,"snippet":"中文\"Quote\"中文"}]})");
}

TEST(FindInText, LastByteOfAChineseCharacterIsNoMatch) {
  EXPECT_EQ(findInText("中文", "\xAD", true).matches.size(), 0u);
}

// Each case gives the expected text and replacement count.
TEST(ReplaceAllText, SkipsOverlapsAndCountsReplacements) {
  const struct {
    std::string_view text, query, replacement;
    bool caseSensitive;
    std::string_view result;
    std::size_t replaced;
  } cases[] = {
      {"aaa", "aa", "b", true, "ba", 1},
      {"aaaa", "aa", "b", true, "bb", 2},
      {"Cat cat CAT", "cat", "dog", false, "dog dog dog", 3},
      {"Cat cat CAT", "cat", "dog", true, "Cat dog CAT", 1},
      {"abc", "", "x", false, "abc", 0},
      {"abc", "z", "x", false, "abc", 0},
      {"中文中", "中", "", true, "文", 2},
      {"a.b", ".", "..", true, "a..b", 1},
  };
  // After a replacement the search resumes past the match. So "aaa" with "aa" leaves a trailing
  // "a", and the ".." put into "a.b" is not searched again.
  for (const auto& c : cases) {
    const ReplaceResult result = replaceAllText(c.text, c.query, c.replacement, c.caseSensitive);
    EXPECT_EQ(result.text, c.result) << c.text << " / " << c.query;
    EXPECT_EQ(result.replaced, c.replaced) << c.text << " / " << c.query;
  }
  // The newline and the inserted quote are both escaped in the JSON text field.
  EXPECT_EQ(toJson(replaceAllText("a\nb", "b", "\"", true)), R"({"text":"a\n\"","replaced":1})");
}

}  // namespace
}  // namespace quillory::engine
