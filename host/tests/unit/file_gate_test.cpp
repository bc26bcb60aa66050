/*
 * Exercises FileGate, which turns a requested path into a CheckedPath only when it resolves inside
 * the data folder or inside a folder granted through FileGrants, and refuses every other spelling
 * with a fixed message. SetUp builds a fresh tree of files and links under a TemporaryFolder and
 * grants chosen/. Each check call makes a new gate over those grants and resolves relative
 * requests against data/. The later tests keep a CheckedPath while a file or folder on disk is
 * swapped for a link. They then require its own operations (readBytes, write, truncate, list,
 * remove) to refuse or stay in place rather than follow the new link.
 */
#include "core/file_gate.hpp"

#include <gtest/gtest.h>

#include "temporary_folder.hpp"

namespace quillory {
namespace {

using testing::TemporaryFolder;
namespace fs = std::filesystem;

// data/ and config/ are the program's folders; chosen/ was chosen by the user; outside/,
// chosen-old/ and secret.md were not. Links lead in and out of both.
class FileGateTest : public ::testing::Test {
 protected:
  // inside-link.md has a relative target, which is read from data/, so it stays inside.
  // dangling-out.md names outside/new.md, which never exists, so it stands for a write that would
  // create a file outside. link-in.md and chosen-link sit outside every grant but lead into
  // chosen/.
  void SetUp() override {
    for (const auto* folder : {"data/notes", "config", "chosen", "chosen-old", "outside"}) {
      fs::create_directories(base_ / folder);
    }
    testing::writeText(base_ / "data/notes/a.md", "a");
    testing::writeText(base_ / "chosen/a.md", "chosen");
    testing::writeText(base_ / "secret.md", "secret");
    testing::writeText(base_ / "outside/secret.md", "outside");
    fs::create_directory_symlink(base_ / "outside", base_ / "data/escape");
    fs::create_symlink("notes/a.md", base_ / "data/inside-link.md");
    fs::create_symlink(base_ / "outside/new.md", base_ / "data/dangling-out.md");
    fs::create_symlink(base_ / "secret.md", base_ / "chosen/link-out.md");
    fs::create_symlink(base_ / "chosen/a.md", base_ / "link-in.md");
    fs::create_directory_symlink(base_ / "chosen", base_ / "chosen-link");
    // The grant names chosen/ alone. Paths through chosen-link are admitted later only because
    // they resolve into chosen/.
    grants_.grant((base_ / "chosen").string());
  }

  // Expected paths start from the canonical base because check reports fully resolved paths, and
  // the temporary folder's own path could itself pass through links.
  fs::path real(std::string_view name) const { return fs::canonical(base_.path()) / name; }
  std::string path(std::string_view name) const { return (base_ / name).string(); }
  // A new FileGate is built on every call, so a grant added inside a test applies at once.
  // Relative requests resolve against data/. The default FinalLink::follow also resolves a link in
  // the last component.
  Outcome<CheckedPath> check(std::string_view requested,
                             FinalLink finalLink = FinalLink::follow) const {
    return FileGate(grants_).check(requested, base_ / "data", finalLink);
  }

  TemporaryFolder base_;
  // This member is constructed after base_ because it is declared after it. It takes the config
  // folder, where the grant file lives, and the data folder.
  FileGrants grants_{base_ / "config", base_ / "data"};
};

// Each case pairs a request with the real path it must resolve to. Folders that do not exist are
// folded lexically, so missing/deeper/../x.md becomes data/missing/x.md. Final names that do not
// exist yet, such as chosen/new.md, are admitted so they can be created. Links in any component
// are followed to their targets.
TEST_F(FileGateTest, AdmitsTheDataFolderAndChosenPathsAsTheyResolve) {
  const struct {
    std::string requested;
    std::string resolved;
  } cases[] = {
      {"notes/a.md", "data/notes/a.md"},
      {"notes/../notes/a.md", "data/notes/a.md"},
      {"inside-link.md", "data/notes/a.md"},
      {"missing/deeper/../x.md", "data/missing/x.md"},
      {".", "data"},
      {path("data/notes/a.md"), "data/notes/a.md"},
      {path("chosen/a.md"), "chosen/a.md"},
      {path("chosen/new.md"), "chosen/new.md"},
      {path("link-in.md"), "chosen/a.md"},  // a link naming a chosen file
      {path("chosen-link/a.md"), "chosen/a.md"},
  };
  for (const auto& c : cases) {
    const auto checked = check(c.requested);
    ASSERT_TRUE(checked) << c.requested << ": " << checked.error();
    EXPECT_EQ(checked->resolved(), real(c.resolved).lexically_normal()) << c.requested;
  }
}

// Every spelling here lands outside both data/ and chosen/ once '..' and links are resolved. Each
// must be refused with the same message, which names the request exactly as given rather than
// where it leads.
TEST_F(FileGateTest, RefusesWhatLeadsOutsideHoweverItIsSpelled) {
  for (const std::string& requested : {
           std::string("../secret.md"),
           std::string("notes/../../secret.md"),
           std::string("escape/secret.md"),  // a folder link leading out
           std::string("dangling-out.md"),   // a write would land outside
           std::string("missing/../../outside/x.md"),
           path("secret.md"),
           path("chosen/../secret.md"),
           path("chosen/link-out.md"),  // a link in a chosen folder leading out of it
           path("chosen-old/b.md"),     // a sibling whose name begins like a chosen one
           path("data/../secret.md"),
           std::string("/etc/hostname"),
       }) {
    const auto checked = check(requested);
    // The streamed message dereferences checked, but gtest evaluates it only when the assertion
    // fails, that is, when checked does hold a value.
    ASSERT_FALSE(checked) << requested << " admitted as " << checked->resolved();
    EXPECT_EQ(checked.error(), "Refused: " + requested + " was not chosen by the user");
  }
  // Empty and NUL-containing requests get their own messages instead of the refusal text. The NUL
  // case has an explicit length of 19 so the string_view keeps the NUL and the /../../x after it.
  EXPECT_EQ(check("").error(), "Empty path");
  EXPECT_EQ(check(std::string_view("notes/a.md\0/../../x", 19)).error(),
            "Path contains a NUL character");
}

// With FinalLink::keep the last component is left unresolved, so escape names the link itself
// inside data/ and is admitted. A trailing slash is dropped. Links in earlier components are still
// followed and checked, so escape/secret.md is refused, as are the parent and the root.
TEST_F(FileGateTest, EntriesKeepTheirFinalLinkButNotTheirFolders) {
  const auto link = check("escape", FinalLink::keep);
  ASSERT_TRUE(link);
  EXPECT_EQ(link->resolved(), real("data/escape"));
  const auto trailing = check("notes/", FinalLink::keep);
  ASSERT_TRUE(trailing);
  EXPECT_EQ(trailing->resolved(), real("data/notes"));
  for (const std::string_view requested : {"escape/secret.md", "../secret.md", "..", "/"}) {
    EXPECT_FALSE(check(requested, FinalLink::keep)) << requested;
  }
}

// Whoever writes the configuration folder decides the next run's grants.
TEST_F(FileGateTest, TheConfigurationFolderStaysOutOfReachUnderAChosenFolder) {
  // Granting the whole base puts config/ below a chosen folder, and it must stay refused even so.
  grants_.grant(base_.path().string());
  EXPECT_TRUE(check(path("secret.md")));
  EXPECT_TRUE(check(path(""))) << "the chosen folder itself can be listed";
  EXPECT_FALSE(check(path("config/file-grants.json")));
  EXPECT_FALSE(check(path("config/desktop-settings.json")));
  // With keep, the config folder is refused as an entry in its own right.
  EXPECT_FALSE(check(path("config"), FinalLink::keep));
  // Moving or removing a folder that holds it would take it along.
  EXPECT_FALSE(check(path(""), FinalLink::keep));
  // A sibling folder under the same grant can still be taken as an entry, since it does not hold
  // config/.
  EXPECT_TRUE(check(path("chosen"), FinalLink::keep));
}

// The CheckedPath is kept while data/notes/a.md is swapped for a link leading outside, so the file
// changes between the check and its use.
TEST_F(FileGateTest, AFileMadeALinkAfterTheCheckIsNotFollowed) {
  const auto checked = check("notes/a.md");
  ASSERT_TRUE(checked);
  fs::remove(base_ / "data/notes/a.md");
  fs::create_symlink(base_ / "outside/secret.md", base_ / "data/notes/a.md");

  // The read fails with the system's link error instead of returning the outside file's text.
  EXPECT_EQ(checked->readBytes().error(), "Too many levels of symbolic links");
  // Truncation must not reach through the new link either.
  EXPECT_FALSE(checked->truncate(0));
  // A write replaces the link in the checked folder; its target is left alone.
  ASSERT_TRUE(checked->write("new"));
  EXPECT_FALSE(fs::is_symlink(base_ / "data/notes/a.md"));
  EXPECT_EQ(testing::readText(base_ / "data/notes/a.md"), "new");
  EXPECT_EQ(testing::readText(base_ / "outside/secret.md"), "outside");
}

// notes/ is moved aside and replaced by a folder link to outside/, which now holds an a.md of the
// same name. Both the file CheckedPath and the folder CheckedPath must refuse to pass through it.
TEST_F(FileGateTest, AFolderMadeALinkAfterTheCheckIsNotEntered) {
  const auto checked = check("notes/a.md");
  ASSERT_TRUE(checked);
  const auto listing = check("notes");
  ASSERT_TRUE(listing);
  fs::rename(base_ / "data/notes", base_ / "data/notes-old");
  fs::create_directory_symlink(base_ / "outside", base_ / "data/notes");
  testing::writeText(base_ / "outside/a.md", "outside a");

  EXPECT_FALSE(checked->readBytes());
  EXPECT_FALSE(checked->exists());
  EXPECT_FALSE(checked->write("x"));
  EXPECT_FALSE(listing->list());
  // outside/a.md keeps its text, so the refused write did not land there.
  EXPECT_EQ(testing::readText(base_ / "outside/a.md"), "outside a");
}

// The tree holds a folder link and a file link that lead out of data/. It is checked with keep, so
// the final component tree is not followed.
TEST_F(FileGateTest, ARecursiveRemovalRemovesLinksAndNotWhatTheyName) {
  fs::create_directories(base_ / "data/tree/deeper");
  testing::writeText(base_ / "data/tree/deeper/x.md", "x");
  fs::create_directory_symlink(base_ / "outside", base_ / "data/tree/deeper/out");
  fs::create_symlink(base_ / "secret.md", base_ / "data/tree/secret-link.md");
  const auto tree = check("tree", FinalLink::keep);
  ASSERT_TRUE(tree);
  ASSERT_TRUE(tree->remove(true));
  // symlink_status counts even a dangling link left at data/tree as existing, so this proves the
  // entry itself is gone.
  EXPECT_FALSE(fs::exists(fs::symlink_status(base_ / "data/tree")));
  // Both link targets keep their text, so removal deleted the links and not what they name.
  EXPECT_EQ(testing::readText(base_ / "outside/secret.md"), "outside");
  EXPECT_EQ(testing::readText(base_ / "secret.md"), "secret");
}

}  // namespace
}  // namespace quillory
