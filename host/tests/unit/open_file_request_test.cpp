/*
 * Tests how command-line arguments become the single file the application opens, and how that path
 * is handed between threads. The scanning tests build real files, a folder and symlinks inside a
 * temporary folder, so each expectation rests on what the file system reports. The hand-over test
 * stores twice and then races eight takers against one stored value.
 */
#include "core/open_file_request.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "temporary_folder.hpp"

namespace quillory {
namespace {

using testing::TemporaryFolder;

TEST(ScanOpenFileArguments, TakesTheFirstExistingRegularFileAsACanonicalPath) {
  TemporaryFolder folder;
  testing::writeText(folder / "a.md", "a");
  testing::writeText(folder / "b.md", "b");
  std::filesystem::create_directory(folder / "dir");
  // A symlink to a regular file counts as that file, and the expected result is the target's
  // canonical path, not the link's.
  std::filesystem::create_symlink(folder / "a.md", folder / "link.md");
  // The link points at a name that is never created, so it dangles; the scan must pass over it and
  // take the next argument instead.
  std::filesystem::create_symlink(folder / "gone.md", folder / "dangling.md");
  const auto canonical = [&](std::string_view name) {
    return std::filesystem::canonical(folder / name).string();
  };
  const auto a = (folder / "a.md").string();
  const auto b = (folder / "b.md").string();

  const struct {
    std::vector<std::string> arguments;
    std::optional<std::string> expected;
  } cases[] = {
      {{}, std::nullopt},
      {{"--flag", a, b}, canonical("a.md")},
      {{"", "--", a}, canonical("a.md")},
      {{"-", a}, canonical("a.md")},
      {{(folder / "dir").string()}, std::nullopt},
      {{(folder / "missing.md").string()}, std::nullopt},
      {{(folder / "dangling.md").string(), b}, canonical("b.md")},
      {{(folder / "link.md").string()}, canonical("a.md")},
      {{(folder / "dir/../a.md").string()}, canonical("a.md")},
      {{"/usr/bin/env", a}, canonical("a.md")},  // the program itself is skipped
  };
  for (const auto& c : cases) {
    // The program path given here is the one the last case lists first, which is why that case
    // expects a.md rather than the program.
    EXPECT_EQ(scanOpenFileArguments(c.arguments, std::filesystem::path("/usr/bin/env")), c.expected)
        << (c.arguments.empty() ? "" : c.arguments.front());
  }
}

TEST(ScanOpenFileArguments, ResolvesARelativePathAgainstTheWorkingFolder) {
  TemporaryFolder folder;
  testing::writeText(folder / "notes.md", "n");
  const auto previous = std::filesystem::current_path();
  // The working folder belongs to the whole process, so it is put back right after the call and
  // later tests run from where they started.
  std::filesystem::current_path(folder.path());
  const std::vector<std::string> arguments{"notes.md"};
  const auto found = scanOpenFileArguments(arguments, std::nullopt);
  std::filesystem::current_path(previous);
  EXPECT_EQ(found, std::filesystem::canonical(folder / "notes.md").string());
}

TEST(PendingOpenFilePath, HandsThePathOverExactlyOnceAcrossThreads) {
  PendingOpenFilePath pending;
  EXPECT_EQ(pending.take(), std::nullopt);
  pending.store("/tmp/first.md");
  // The second store replaces the first, so only the later path can come back.
  pending.store("/tmp/a.md");

  std::vector<std::optional<std::string>> taken(8);
  {
    // Each jthread joins when this block ends, so all eight takes have finished before the counts
    // below are read.
    std::vector<std::jthread> takers;
    for (auto& slot : taken) takers.emplace_back([&] { slot = pending.take(); });
  }
  // Of eight concurrent takes, exactly one receives the path and the other seven receive nothing.
  EXPECT_EQ(std::ranges::count(taken, std::optional<std::string>("/tmp/a.md")), 1);
  EXPECT_EQ(std::ranges::count(taken, std::optional<std::string>()), 7);
}

}  // namespace
}  // namespace quillory
