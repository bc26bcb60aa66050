/*
 * Tests the fs, dialog and opener commands through the fixture. Paths may be relative to the local
 * data directory or absolute inside it. Anything that resolves outside it is refused, even through
 * a symlink, unless a dialog returned that path. SetUp builds a notes folder, an outside file and
 * a link from inside the data folder pointing out.
 */
#include <gtest/gtest.h>

#include "command_fixture.hpp"

namespace quillory {
namespace {

using testing::CommandTest;
namespace fs = std::filesystem;
using Json = nlohmann::json;

class FileAccessTest : public CommandTest {
 protected:
  void SetUp() override {
    fs::create_directories(dataFolder() / "notes");
    fs::create_directories(home_ / "outside");
    testing::writeText(home_ / "outside/secret.md", "secret");
    // escape sits inside the data folder but points out of it, so a path that looks inside
    // resolves outside.
    fs::create_symlink(home_ / "outside", dataFolder() / "escape");
  }
};

TEST_F(FileAccessTest, ReadsAndWritesInsideTheLocalDataDirectory) {
  // Relative paths start from the data folder, and an absolute path inside it works too; commands
  // with no result answer null.
  EXPECT_EQ(run("fs.write_text_file", {{"path", "notes/a.md"}, {"contents", "one\r\ntwo\n"}}),
            "null");
  EXPECT_EQ(run("fs.read_text_file", {{"path", (dataFolder() / "notes/a.md").string()}}),
            R"("one\r\ntwo\n")");
  // Lines are split at both CRLF and LF, and the trailing newline adds no empty last line.
  EXPECT_EQ(run("fs.read_text_file_lines", {{"path", "notes/a.md"}}), R"(["one","two"])");
  // Binary data travels as base64 in both directions.
  EXPECT_EQ(run("fs.write_file", {{"path", "notes/b.bin"}, {"data", "AAEC/w=="}}), "null");
  EXPECT_EQ(run("fs.read_file", {{"path", "notes/b.bin"}}), R"("AAEC/w==")");
  EXPECT_EQ(run("fs.exists", {{"path", "notes/b.bin"}}), "true");
  EXPECT_EQ(run("fs.exists", {{"path", "notes/none"}}), "false");
  EXPECT_EQ(run("fs.copy_file", {{"from", "notes/a.md"}, {"to", "notes/c.md"}}), "null");
  EXPECT_EQ(run("fs.rename", {{"from", "notes/c.md"}, {"to", "notes/d.md"}}), "null");
  // A length of 3 keeps only "one" of "one\r\ntwo\n", as the following read shows.
  EXPECT_EQ(run("fs.truncate", {{"path", "notes/d.md"}, {"length", 3}}), "null");
  EXPECT_EQ(run("fs.read_text_file", {{"path", "notes/d.md"}}), R"("one")");
  EXPECT_EQ(run("fs.create", {{"path", "notes/e.md"}}), "null");
  // The entries come back in name order with their type flags; c.md no longer appears because it
  // was renamed to d.md.
  EXPECT_EQ(run("fs.read_dir", {{"path", "notes"}}),
            R"([{"name":"a.md","isDirectory":false,"isFile":true,"isSymlink":false},)"
            R"({"name":"b.bin","isDirectory":false,"isFile":true,"isSymlink":false},)"
            R"({"name":"d.md","isDirectory":false,"isFile":true,"isSymlink":false},)"
            R"({"name":"e.md","isDirectory":false,"isFile":true,"isSymlink":false}])");
  EXPECT_EQ(run("fs.remove", {{"path", "notes/e.md"}}), "null");
  // A second remove of the same file reports the system's error text.
  EXPECT_EQ(run("fs.remove", {{"path", "notes/e.md"}}), "rejected: No such file or directory");
  EXPECT_EQ(run("fs.remove", {{"path", "notes"}, {"recursive", true}}), "null");
  EXPECT_FALSE(fs::exists(dataFolder() / "notes"));
}

// Each case is refused with a "Refused:" error. The cases cover absolute outside paths, ..
// climbing out of the folder, the escape link, and either end of a copy or rename. A truncate with
// no length is refused for its path too.
TEST_F(FileAccessTest, RefusesEveryPathOutsideTheLocalDataDirectory) {
  const auto outside = (home_ / "outside/secret.md").string();
  const struct {
    std::string_view command;
    Json arguments;
  } cases[] = {
      {"fs.read_text_file", {{"path", outside}}},
      {"fs.read_text_file", {{"path", "../../outside/secret.md"}}},
      {"fs.read_text_file", {{"path", "escape/secret.md"}}},
      {"fs.read_text_file_lines", {{"path", "/etc/passwd"}}},
      {"fs.read_file", {{"path", "escape/secret.md"}}},
      {"fs.read_dir", {{"path", ".."}}},
      {"fs.exists", {{"path", outside}}},
      {"fs.write_text_file", {{"path", "escape/secret.md"}, {"contents", "x"}}},
      {"fs.write_file", {{"path", "../x.bin"}, {"data", "AA=="}}},
      {"fs.create", {{"path", "escape/new.md"}}},
      {"fs.copy_file", {{"from", outside}, {"to", "copy.md"}}},
      {"fs.copy_file", {{"from", "notes"}, {"to", "escape/copy.md"}}},
      {"fs.rename", {{"from", "escape/secret.md"}, {"to", "stolen.md"}}},
      {"fs.rename", {{"from", "notes"}, {"to", "../notes"}}},
      {"fs.remove", {{"path", outside}}},
      {"fs.remove", {{"path", "escape/secret.md"}}},
      {"fs.truncate", {{"path", "escape/secret.md"}}},
  };
  for (const auto& c : cases) {
    const auto answer = run(c.command, c.arguments);
    EXPECT_TRUE(answer.starts_with("rejected: Refused:"))
        << c.command << " " << c.arguments << " -> " << answer;
  }
  // The checks afterwards show no command acted: the outside file is intact, notes is still there,
  // and nothing appeared beside the data folder.
  EXPECT_EQ(testing::readText(home_ / "outside/secret.md"), "secret");
  EXPECT_TRUE(fs::exists(dataFolder() / "notes"));
  EXPECT_FALSE(fs::exists(home_ / "notes"));
}

// A path returned by dialog.save is accepted by the fs commands afterwards, even though it lies
// outside the data folder.
TEST_F(FileAccessTest, WhatTheUserChoseInADialogIsOpenToo) {
  const auto chosen = (home_ / "outside/export.pdf").string();
  dialogs_.saveAnswers = {chosen};
  ASSERT_EQ(run("dialog.save", Json::object()), "\"" + chosen + "\"");
  EXPECT_EQ(run("fs.write_file", {{"path", chosen}, {"data", "JVBERg=="}}), "null");
  EXPECT_EQ(run("fs.read_file", {{"path", chosen}}), R"("JVBERg==")");
  // JVBERg== decodes to %PDF, so the written bytes on disk match the base64 sent.
  EXPECT_EQ(testing::readText(chosen), "%PDF");
  const auto unchosen = (home_ / "outside/secret.md").string();
  // An outside path the user never chose is still refused, and the error names that path.
  EXPECT_EQ(run("fs.read_text_file", {{"path", unchosen}}),
            "rejected: Refused: " + unchosen + " was not chosen by the user");
}

// Removing acts on the link itself; the outside folder and its file are left as they were.
TEST_F(FileAccessTest, RemovingALinkRemovesTheLinkNotItsTarget) {
  EXPECT_EQ(run("fs.remove", {{"path", "escape"}}), "null");
  EXPECT_FALSE(fs::exists(fs::symlink_status(dataFolder() / "escape")));
  EXPECT_EQ(testing::readText(home_ / "outside/secret.md"), "secret");
}

TEST_F(FileAccessTest, NeedsTheLocalDataDirectory) {
  // Once the data folder is cleared, fs.exists fails with this error instead of resolving the
  // path.
  context_.directories.data.reset();
  EXPECT_EQ(run("fs.exists", {{"path", "a"}}), "rejected: local data directory is unavailable");
}

TEST_F(FileAccessTest, OpenerIsRefusedToPageScript) {
  // Page script gets no opener command, and opener_ records nothing.
  EXPECT_TRUE(run("opener.open_url", {{"url", "https://example.org"}})
                  .starts_with("rejected: Not allowed"));
  EXPECT_TRUE(opener_.opened.empty());
}

TEST_F(FileAccessTest, DialogPlugInPassesOptionsAndAnswers) {
  // One queued answer per dialog call; the second open gets an empty list, which the command
  // returns as null.
  dialogs_.openAnswers = {{"/tmp/a.md", "/tmp/b.md"}, {}};
  dialogs_.saveAnswers = {"/tmp/out.md"};
  const Json filters = Json::array({{{"name", "Text"}, {"extensions", {"txt"}}}});
  EXPECT_EQ(run("dialog.open", {{"multiple", true}, {"filters", filters}, {"title", "Pick"}}),
            R"(["/tmp/a.md","/tmp/b.md"])");
  EXPECT_EQ(run("dialog.open", Json::object()), "null");
  EXPECT_EQ(run("dialog.save", {{"defaultPath", "/tmp/report.md"}}), R"("/tmp/out.md")");
  EXPECT_EQ(run("dialog.message", {{"message", "Saved"}, {"kind", "warning"}}), "null");
  // Malformed filters or an unknown kind are rejected with the command name and the rule that was
  // broken.
  EXPECT_EQ(run("dialog.open", {{"filters", "md"}}),
            "rejected: invalid arguments for command dialog.open: filters must be a list of {name, "
            "extensions}");
  EXPECT_EQ(run("dialog.message", {{"message", "x"}, {"kind", "loud"}}),
            "rejected: invalid arguments for command dialog.message: kind must be info, warning or "
            "error");

  EXPECT_EQ(dialogs_.openRequests[0].title, "Pick");
  EXPECT_EQ(dialogs_.openRequests[0].filters.at(0).extensions, std::vector<std::string>{"txt"});
  // defaultPath is split into the folder the dialog starts in and the proposed file name.
  EXPECT_EQ(dialogs_.saveRequests[0].startFolder, "/tmp");
  EXPECT_EQ(dialogs_.saveRequests[0].proposedName, "report.md");
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].kind, MessageKind::warning);
}

}  // namespace
}  // namespace quillory
