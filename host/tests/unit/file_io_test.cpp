/*
 * Tests writeFileAtomically, readTextFile and readWholeFile on real files in a TemporaryFolder.
 * The write tests require that a file is replaced whole or not at all: no temporary file is left,
 * permissions and symbolic links survive, and a failure keeps the old contents. Failures that need
 * a lower file-size limit or another user run in a forked child through succeedsInChild, so those
 * changes never touch the test process.
 */
#include "core/file_io.hpp"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <functional>

#include "temporary_folder.hpp"

namespace quillory {
namespace {

using testing::TemporaryFolder;
namespace fs = std::filesystem;

// Sorted entry names, used to show that no temporary file is left beside the target.
std::vector<std::string> folderEntries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::ranges::sort(names);
  return names;
}

// Runs the write in a child process, whose limits and identity the test may change, and reports
// whether the write succeeded.
bool succeedsInChild(const std::function<void()>& prepare, const fs::path& path,
                     std::string_view bytes) {
  // The forked child has its own copy of the process, so limits or identity changed in prepare
  // apply only to it.
  const pid_t child = fork();
  if (child == 0) {
    prepare();
    // _exit ends the child without running exit handlers or the copied test framework's teardown.
    // Status 0 means the write succeeded.
    _exit(writeFileAtomically(path, bytes) ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // Only a normal exit with status 0 counts as success, so a child killed by a signal counts as a
  // failed write.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The three contents have different lengths. The final "3" must not keep a tail of the longer text
// before it.
TEST(WriteFileAtomically, CreatesOrReplacesAndLeavesNoTemporaryFile) {
  TemporaryFolder folder;
  ASSERT_TRUE(writeFileAtomically(folder / "new.md", "first"));
  EXPECT_EQ(testing::readText(folder / "new.md"), "first");
  ASSERT_TRUE(writeFileAtomically(folder / "new.md", "second, longer"));
  ASSERT_TRUE(writeFileAtomically(folder / "new.md", "3"));
  EXPECT_EQ(testing::readText(folder / "new.md"), "3");
  EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"new.md"});
}

// The write must succeed and leave one entry even though the target's name is already at the
// limit, so it cannot depend on any longer name in that folder.
TEST(WriteFileAtomically, ReplacesAFileWhoseNameIsAsLongAsTheFileSystemAllows) {
  TemporaryFolder folder;
  // 84 three-byte characters and ".md": 255 bytes, the usual limit for one name.
  std::string name;
  for (int i = 0; i < 84; ++i) name += "\u6587";
  name += ".md";
  ASSERT_EQ(name.size(), 255u);
  testing::writeText(folder / name, "old");
  const auto written = writeFileAtomically(folder / name, "new");
  ASSERT_TRUE(written) << written.error();
  EXPECT_EQ(testing::readText(folder / name), "new");
  EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{name});
}

// 0750 sets execute bits and clears the bits for others. The new file must end with exactly this
// mode, whatever mode a newly created file would get.
TEST(WriteFileAtomically, KeepsThePermissionsOfTheReplacedFile) {
  TemporaryFolder folder;
  testing::writeText(folder / "script.sh", "old");
  fs::permissions(folder / "script.sh", fs::perms(0750));
  ASSERT_TRUE(writeFileAtomically(folder / "script.sh", "new"));
  EXPECT_EQ(fs::status(folder / "script.sh").permissions(), fs::perms(0750));
}

// The write goes through a chain of two links to the real file, and through a dangling link it
// creates the missing target. Every link stays a link afterwards instead of becoming a regular
// file.
TEST(WriteFileAtomically, WritesThroughSymbolicLinks) {
  TemporaryFolder folder;
  fs::create_directory(folder / "real");
  testing::writeText(folder / "real/doc.md", "old");
  fs::create_symlink("real/doc.md", folder / "link.md");
  fs::create_symlink(folder / "link.md", folder / "link-to-link.md");
  fs::create_symlink("real/later.md", folder / "dangling.md");

  ASSERT_TRUE(writeFileAtomically(folder / "link-to-link.md", "new"));
  EXPECT_TRUE(fs::is_symlink(folder / "link.md"));
  EXPECT_TRUE(fs::is_symlink(folder / "link-to-link.md"));
  EXPECT_EQ(testing::readText(folder / "real/doc.md"), "new");

  ASSERT_TRUE(writeFileAtomically(folder / "dangling.md", "created"));
  EXPECT_TRUE(fs::is_symlink(folder / "dangling.md"));
  EXPECT_EQ(testing::readText(folder / "real/later.md"), "created");
}

// Failures carry the system's own error text.
TEST(WriteFileAtomically, FailsWithTheSystemsTextForMissingFoldersAndFolders) {
  TemporaryFolder folder;
  const auto missing = writeFileAtomically(folder / "no/such/dir/a.md", "x");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "No such file or directory");

  fs::create_directory(folder / "dir");
  const auto directory = writeFileAtomically(folder / "dir", "x");
  ASSERT_FALSE(directory);
  EXPECT_EQ(directory.error(), "Is a directory");
}

TEST(WriteFileAtomically, AnInterruptedWriteLeavesTheOldFileIntact) {
  TemporaryFolder folder;
  testing::writeText(folder / "doc.md", "the old text");
  // 1 << 20 bytes is far above the 4096-byte limit set in the child.
  const std::string large(1 << 20, 'x');
  // The file size limit makes the write fail halfway, as a full disk would.
  const bool written = succeedsInChild(
      [] {
        // SIGXFSZ is ignored so that going over the limit makes the write return an error instead
        // of killing the child.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
      },
      folder / "doc.md", large);
  EXPECT_FALSE(written);
  // The old text and a folder holding only doc.md show that the partial output was discarded.
  EXPECT_EQ(testing::readText(folder / "doc.md"), "the old text");
  EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"doc.md"});
}

TEST(WriteFileAtomically, AnUnwritableFolderLeavesTheOldFileIntact) {
  TemporaryFolder folder;
  fs::create_directory(folder / "locked");
  testing::writeText(folder / "locked/doc.md", "the old text");
  fs::permissions(folder / "locked/doc.md", fs::perms(0666));
  fs::permissions(folder.path(), fs::perms(0755));
  // The file is writable (0666) but its folder is not (0555). Writing in place would be allowed,
  // but nothing new can be created beside the file. The write must still fail and leave the old
  // file.
  fs::permissions(folder / "locked", fs::perms(0555));
  // Permissions do not bind the superuser, so as root the write runs as "nobody".
  const bool written = succeedsInChild(
      [] {
        // A user who is not root is already bound by the permissions, so nothing needs to change.
        if (geteuid() != 0) return;
        const passwd* nobody = getpwnam("nobody");
        // The group is changed first, because once the user id is dropped the process may no
        // longer change its group.
        if (nobody == nullptr || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) {
          // Status 2 marks that the identity could not be switched.
          _exit(2);
        }
      },
      folder / "locked/doc.md", "new text");
  EXPECT_FALSE(written);
  EXPECT_EQ(testing::readText(folder / "locked/doc.md"), "the old text");
  EXPECT_EQ(folderEntries(folder / "locked"), std::vector<std::string>{"doc.md"});
}

// readTextFile rejects bytes that are not UTF-8, while readWholeFile returns the same bytes
// unchanged. A folder fails with the system's text.
TEST(ReadTextFile, RefusesBytesThatAreNotUtf8) {
  TemporaryFolder folder;
  testing::writeText(folder / "latin1.txt", "caf\xe9");
  const auto text = readTextFile(folder / "latin1.txt");
  ASSERT_FALSE(text);
  EXPECT_EQ(text.error(), "The file is not valid UTF-8 text");
  EXPECT_EQ(readWholeFile(folder / "latin1.txt").value(), "caf\xe9");
  EXPECT_EQ(readTextFile(folder.path()).error(), "Is a directory");
}

}  // namespace
}  // namespace quillory
