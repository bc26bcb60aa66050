/*
 * Pins down the path helpers with input/expected tables. These cover normalizePath, parentPath,
 * the two basename variants that disagree on backslashes and trailing separators, the
 * hidden-component check, and folder collection from a tab-separated listing. Each row streams its
 * input so that a failure names it.
 */
#include "paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillory::engine {
namespace {

struct PathCase {
  std::string_view input;
  std::string_view expected;
};

TEST(NormalizePath, TrimsDropsOneLeadingSlashAndOneExtension) {
  // Surrounding spaces are trimmed and only one leading slash goes, so "//a.md" keeps "/a". Only
  // the last of .md, .txt or .markdown is stripped, and case-sensitively, so "a.MD" stays.
  const PathCase cases[] = {
      {"  /notes/a.md  ", "notes/a"},
      {"/a.markdown.md", "a.markdown"},
      {"a.MD", "a.MD"},
      {"a.txt", "a"},
      {"a.markdown", "a"},
      {"//a.md", "/a"},
      {"a.md.txt", "a.md"},
      {"", ""},
      {".md", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(normalizePath(c.input), c.expected) << c.input;
}

TEST(ParentPath, EverythingBeforeTheLastSlash) {
  // parentPath splits only at '/'. So "a\\b" has no parent, and "a/b/" yields "a/b".
  const PathCase cases[] = {{"", ""},        {"a", ""},   {"/a", ""}, {"a/b/c.md", "a/b"},
                            {"a/b/", "a/b"}, {"a\\b", ""}};
  for (const auto& c : cases) EXPECT_EQ(parentPath(c.input), c.expected) << c.input;
}

TEST(BasenamePath, EverythingAfterTheLastSlash) {
  const PathCase cases[] = {
      {"", ""}, {"a.md", "a.md"}, {"a/b.md", "b.md"}, {"a/b/", ""}, {"a\\b.md", "a\\b.md"}};
  for (const auto& c : cases) EXPECT_EQ(basenamePath(c.input), c.expected) << c.input;
}

TEST(PathBasename, BackslashSeparatesAndATrailingSeparatorKeepsThePath) {
  // Unlike basenamePath, pathBasename also splits at backslashes. A trailing separator makes it
  // return the whole input instead of an empty name.
  const PathCase cases[] = {
      {"", ""}, {"a\\b.md", "b.md"}, {"a/b/", "a/b/"}, {"c:\\x/y.md", "y.md"}, {"plain", "plain"}};
  for (const auto& c : cases) EXPECT_EQ(pathBasename(c.input), c.expected) << c.input;
}

TEST(IsHiddenCrossSearchFile, HiddenComponentAnywhere) {
  // A component is hidden when it starts with '.' and is not '.' alone, so ".." is hidden.
  // Surrounding spaces are trimmed, and both slash kinds separate components.
  const struct {
    std::string_view name;
    bool hidden;
  } cases[] = {
      {".git/config", true}, {"notes/.draft.md", true}, {"a\\.cache\\x", true}, {"  .env  ", true},
      {"./a.md", false},     {"a.b/c", false},          {"a/.", false},         {".", false},
      {"", false},           {"a/./b", false},          {"..", true},           {"x/.\\y", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isHiddenCrossSearchFile(c.name), c.hidden) << c.name;
  EXPECT_EQ(hiddenJson(true), R"({"hidden":true})");
}

TEST(CollectFolderPaths, FoldersAndFileAncestorsSortedWithTheEmptyPathFirst) {
  // Only "file" and "folder" lines count. Blank lines, lines without a tab and "link" lines add
  // nothing. A file adds every ancestor, so x/y/z.md gives x and x/y, and /rooted/f.md keeps its
  // leading slash.
  const std::string listing =
      "file\tx/y/z.md\n"
      "folder\tb\n"
      "\n"
      "no tab here\n"
      "folder\t\n"
      "link\tignored/child\n"
      "file\ttop.md\n"
      "file\t/rooted/f.md\n"
      "folder\ta/b";
  const std::set<std::string> expected = {"", "/rooted", "a/b", "b", "x", "x/y"};
  EXPECT_EQ(collectFolderPaths(listing).folders, expected);
  EXPECT_EQ(toJson(collectFolderPaths("file\tx/y/z.md")), R"({"folders":["","x","x/y"]})");
}

}  // namespace
}  // namespace quillory::engine
