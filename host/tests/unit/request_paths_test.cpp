/*
 * Tests three steps on requested paths: stripping file URL prefixes while refusing blank or
 * NUL-bearing input, picking a path's final component as a name, and making a file name that falls
 * back to one built from a clock value when no usable name remains.
 */
#include "core/request_paths.hpp"

#include <gtest/gtest.h>

#include "core/file_names.hpp"

namespace quillory {
namespace {

// Only the lower-case prefix is stripped, any number of times in a row; percent escapes stay
// undecoded, and an upper-case prefix or a leading space leaves the input untouched.
TEST(NormalizeRequestedPath, StripsEveryLeadingFileUrlPrefixAndNothingElse) {
  const struct {
    std::string_view given, expected;
  } cases[] = {
      {"/tmp/a.md", "/tmp/a.md"},
      {"file:///tmp/a.md", "/tmp/a.md"},
      {"file://file:///tmp/a.md", "/tmp/a.md"},
      {"file:///tmp/a%20b.md", "/tmp/a%20b.md"},
      {"notes/a.md", "notes/a.md"},
      {"FILE:///tmp/a.md", "FILE:///tmp/a.md"},
      {" /tmp/a.md", " /tmp/a.md"},
  };
  for (const auto& c : cases) {
    const auto path = normalizeRequestedPath(c.given);
    // ASSERT ends the test at the first refused input, because dereferencing an empty result would
    // be invalid.
    ASSERT_TRUE(path) << c.given;
    EXPECT_EQ(*path, c.expected) << c.given;
  }
}

TEST(NormalizeRequestedPath, RefusesBlankPathsAndNulCharacters) {
  // The ideographic space counts as blank too, so blankness is not limited to ASCII whitespace.
  for (const std::string_view blank : {"", "   ", "\t\n", "\u3000"}) {
    const auto path = normalizeRequestedPath(blank);
    ASSERT_FALSE(path);
    EXPECT_EQ(path.error(), "Empty path");
  }
  // The explicit length of 12 keeps the embedded NUL, where a view built from the bare literal
  // would stop at it.
  EXPECT_FALSE(normalizeRequestedPath(std::string_view("/tmp/a\0/../b", 12)));
}

// Trailing separators and "." are passed over to the component before them; "..", the root, empty
// input and a name holding the byte 0xFF give no name.
TEST(FinalComponentName, FollowsPathComponentRules) {
  const struct {
    std::string_view path;
    std::optional<std::string> name;
  } cases[] = {
      {"/tmp/a.md", "a.md"},
      {"a.md", "a.md"},
      {"/tmp/dir/", "dir"},
      {"/tmp/dir/.", "dir"},
      {"/tmp/./a.md", "a.md"},
      {"/tmp/..", std::nullopt},
      {"../../x.md", "x.md"},
      {"/", std::nullopt},
      {".", std::nullopt},
      {"", std::nullopt},
      {"/tmp/\xff.md", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(finalComponentName(c.path), c.name) << c.path;
}

// A name with no usable final component becomes local-<now>.md; a negative clock value such as -20
// is clamped to 0; spaces inside a usable name are kept as given.
TEST(SanitizeFileName, KeepsTheFinalComponentOrNamesTheFileAfterTheClock) {
  const struct {
    std::string_view name;
    std::int64_t now;
    std::string_view expected;
  } cases[] = {
      {"notes.md", 5, "notes.md"},
      {"../../x.md", 5, "x.md"},
      {"/etc/passwd", 5, "passwd"},
      {"  spaced  .md ", 5, "  spaced  .md "},
      {"", 1700000000123, "local-1700000000123.md"},
      {"   ", 7, "local-7.md"},
      {"dir/..", 7, "local-7.md"},
      {"/", 7, "local-7.md"},
      {"bad\xff", 7, "local-7.md"},
      {"", -20, "local-0.md"},
  };
  for (const auto& c : cases) EXPECT_EQ(sanitizeFileName(c.name, c.now), c.expected) << c.name;
}

}  // namespace
}  // namespace quillory
