/*
 * Tests FileScope, which resolves a requested path against one root folder and refuses anything
 * that leads outside it. SetUp builds root/ with links that point inside, outside and at missing
 * targets, plus the sibling root-old/. resolve follows every link. resolveEntry leaves only the
 * last component unresolved.
 */
#include "core/file_scope.hpp"

#include <gtest/gtest.h>

#include "temporary_folder.hpp"

namespace quillory {
namespace {

using testing::TemporaryFolder;
namespace fs = std::filesystem;

// root/ holds the scope; outside/ is its sibling, reachable only through ".." or links.
class FileScopeTest : public ::testing::Test {
 protected:
  // to-dangling.md is a link to a dangling link, and dangling-dir names a missing outside folder.
  // The refusal must hold along link chains and for targets not yet created.
  void SetUp() override {
    fs::create_directories(base_ / "root/notes");
    fs::create_directories(base_ / "root-old");
    fs::create_directories(base_ / "outside");
    testing::writeText(base_ / "root/notes/a.md", "a");
    testing::writeText(base_ / "outside/secret.md", "s");
    fs::create_directory_symlink(base_ / "outside", base_ / "root/escape");
    fs::create_symlink(base_ / "outside/secret.md", base_ / "root/secret-link.md");
    fs::create_symlink("notes/a.md", base_ / "root/inside-link.md");
    fs::create_symlink(base_ / "outside/new.md", base_ / "root/dangling-out.md");
    fs::create_symlink("dangling-out.md", base_ / "root/to-dangling.md");
    fs::create_symlink(base_ / "outside/newdir", base_ / "root/dangling-dir");
  }

  // Canonical, because resolve answers fully resolved paths.
  fs::path root() const { return fs::canonical(base_ / "root"); }
  // The scope is built from the path as given, which is not canonical.
  FileScope scope() const { return FileScope(base_ / "root"); }

  TemporaryFolder base_;
};

// In escape/../root, escape is resolved to outside/ before '..' is applied. '..' is therefore
// taken from the link's target and not folded away lexically.
TEST_F(FileScopeTest, ResolvesPathsInsideTheRoot) {
  const struct {
    std::string requested;
    fs::path expected;
  } cases[] = {
      {"notes/a.md", "notes/a.md"},
      {"notes/new.md", "notes/new.md"},
      {"notes/../notes/a.md", "notes/a.md"},
      {"inside-link.md", "notes/a.md"},
      {"escape/../root/notes/a.md", "notes/a.md"},  // the link's parent is the scope's parent
      {(base_ / "root/notes/a.md").string(), "notes/a.md"},
      {"missing/deeper/../x.md", "missing/x.md"},
      {".", ""},
  };
  for (const auto& c : cases) {
    const auto resolved = scope().resolve(c.requested);
    ASSERT_TRUE(resolved) << c.requested << ": " << resolved.error();
    // An empty expected path stands for the root itself, which is the answer for '.'.
    EXPECT_EQ(*resolved, c.expected.empty() ? root() : root() / c.expected) << c.requested;
  }
}

// root-old shares the root's name as a prefix and must be refused like any other outside path.
TEST_F(FileScopeTest, RefusesEverythingThatLeadsOutside) {
  for (const std::string& requested :
       {std::string("../outside/secret.md"), std::string("notes/../../outside/secret.md"),
        std::string("escape/secret.md"), std::string("secret-link.md"),
        std::string("dangling-out.md"), std::string("../root-old/x.md"),
        (base_ / "outside/secret.md").string(), std::string("/etc/passwd"),
        std::string("missing/../../outside/x.md"), std::string("to-dangling.md"),
        std::string("dangling-dir/x.md")}) {
    const auto resolved = scope().resolve(requested);
    ASSERT_FALSE(resolved) << requested << " resolved to " << *resolved;
    EXPECT_EQ(resolved.error(), "Refused: " + requested + " was not chosen by the user");
  }
  // Empty and NUL-containing requests are refused as well. No message is checked for them here.
  EXPECT_FALSE(scope().resolve(""));
  EXPECT_FALSE(scope().resolve(std::string_view("notes/a.md\0/../../x", 19)));
}

// resolveEntry answers secret-link.md as the link inside root, not its outside target, and drops a
// trailing slash. Links in earlier components are still followed, so escape/secret.md is refused.
TEST_F(FileScopeTest, EntriesKeepTheirFinalLinkButNotTheirFolders) {
  const auto link = scope().resolveEntry("secret-link.md");
  ASSERT_TRUE(link);
  EXPECT_EQ(*link, root() / "secret-link.md");

  const auto trailing = scope().resolveEntry("notes/");
  ASSERT_TRUE(trailing);
  EXPECT_EQ(*trailing, root() / "notes");

  for (const std::string_view requested : {"escape/secret.md", "../outside/secret.md", "..", "/"}) {
    EXPECT_FALSE(scope().resolveEntry(requested)) << requested;
  }
}

}  // namespace
}  // namespace quillory
