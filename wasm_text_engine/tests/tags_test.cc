/*
 * Checks tag extraction from front matter and hashtags, and tag normalisation. Tags come back as a
 * set, lower-cased and deduplicated, and the JSON lists them in byte order.
 */
#include "tags.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace quillory::engine {
namespace {

using Tags = std::set<std::string>;

TEST(ExtractTags, FrontMatterListAndHashtags) {
  // Front matter between "---" lines supplies an inline list with quotes stripped and case folded,
  // and body hashtags are added. "#x" is one character and does not count.
  EXPECT_EQ(extractTags("---\ntitle: x\ntags: [Work, 'Ideas']\n---\nText #todo and #x\n").tags,
            (Tags{"ideas", "todo", "work"}));
}

TEST(ExtractTags, DashListAfterAnEmptyTagsField) {
  // After an empty "tags:" field, dash lines are taken whether or not they are indented, until
  // another field starts, so "c3" after "title:" is dropped. CRLF endings and a trailing comma are
  // handled too.
  EXPECT_EQ(extractTags("---\ntags:\n- a1\n  - b2\ntitle: T\n- c3\n---\n").tags,
            (Tags{"a1", "b2"}));
  EXPECT_EQ(extractTags("---\r\nTags:\r\n- \"Quoted\",\r\n---\r\n").tags, (Tags{"quoted"}));
}

TEST(ExtractTags, WithoutFrontMatterOnlyHashtags) {
  // Front matter must start at the very first byte and have a closing "---" line; otherwise only
  // hashtags count.
  EXPECT_EQ(extractTags("tags: a, b\n#real").tags, (Tags{"real"}));
  EXPECT_EQ(extractTags(" ---\ntags: a\n---").tags, Tags{});
  EXPECT_EQ(extractTags("---\ntags: a\nno closing line").tags, Tags{});
}

TEST(ExtractTags, HashtagRules) {
  // A letter or a non-ASCII byte before '#' blocks a tag, and "#a" is too short while "#中" counts.
  // Leading '#' and '-' are skipped and trailing punctuation is dropped.
  const struct {
    std::string_view text;
    Tags tags;
  } cases[] = {
      {"# Heading", {}},      {"word#inside", {}},
      {"#ab", {"ab"}},        {"#a", {}},
      {"#中", {"中"}},        {"(#Mixed_Case-1)", {"mixed_case-1"}},
      {"##twice", {"twice"}}, {"#--ab", {"ab"}},
      {"中#ab", {}},          {"#tag.", {"tag"}},
  };
  for (const auto& c : cases) EXPECT_EQ(extractTags(c.text).tags, c.tags) << c.text;
}

TEST(NormalizeTag, StripsMarksAndFoldsCase) {
  // Quotes, '#', dashes, trailing punctuation and spaces are peeled from both ends even when
  // interleaved, and the rest is lower-cased. A lone "-" normalises to empty.
  EXPECT_EQ(normalizeTag("  \"#'-Tag'\".;,]  "), "tag");
  EXPECT_EQ(normalizeTag(" ' Spaced ' "), "spaced");
  EXPECT_EQ(normalizeTag("-"), "");
}

TEST(ExtractTags, JsonListsTagsInByteOrder) {
  EXPECT_EQ(toJson(extractTags("#zz #aa #中文")), R"({"tags":["aa","zz","中文"],"count":3})");
}

}  // namespace
}  // namespace quillory::engine
