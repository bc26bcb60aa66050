/*
 * Runs the host's commands by name through the CommandTest fixture and compares each answer as
 * exact JSON text or a "rejected:" string. The fixture provides a temporary home, grants, fake
 * dialogs and a fake URL opener that record requests, a pending-path store, and a context whose
 * data and config folders a test may reset. The tests cover local file reads and writes, saving
 * into the local files folder, both dialogs, external links, the Markdown association setting, the
 * pending open path and argument checking.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "command_fixture.hpp"
#include "core/desktop_settings.hpp"

namespace quillory {
namespace {

using testing::CommandTest;
namespace fs = std::filesystem;
using Json = nlohmann::json;

class HostCommandsTest : public CommandTest {
 protected:
  std::string path(std::string_view name) const { return (home_ / name).string(); }
  // The whole failure record of read_local_file: every field is null except error.
  std::string readFailure(std::string_view error) const {
    return R"({"success":false,"path":null,"name":null,"content":null,"error":")" +
           std::string(error) + R"(","localFileMode":null})";
  }
};

TEST_F(HostCommandsTest, ReadLocalFileAnswersTheRecordInItsKeyOrder) {
  // Home is granted first so that these cases get past the gate and reach the file itself.
  grants_.grant(home_.path().string());
  testing::writeText(home_ / "a.md", "# Title\n中文");
  testing::writeText(home_ / "latin1.md", "caf\xe9");
  fs::create_directory(home_ / "folder");

  // The record is compared as text, so its key order is part of what is checked.
  EXPECT_EQ(
      run("read_local_file", {{"filePath", "file://" + path("a.md")}}),
      R"({"success":true,"path":")" + path("a.md") +
          R"(","name":"a.md","content":"# Title\n中文","error":null,"localFileMode":"quillory-desktop"})");
  // A path of only spaces counts as empty.
  EXPECT_EQ(run("read_local_file", {{"filePath", "   "}}), readFailure("Empty path"));
  // A missing file answers "File not found". A write into a missing folder, below, answers the
  // system's own text.
  EXPECT_EQ(run("read_local_file", {{"filePath", path("missing.md")}}),
            readFailure("File not found"));
  EXPECT_EQ(run("read_local_file", {{"filePath", path("folder")}}), readFailure("Is a directory"));
  EXPECT_EQ(run("read_local_file", {{"filePath", path("latin1.md")}}),
            readFailure("The file is not valid UTF-8 text"));
}

TEST_F(HostCommandsTest, WriteLocalFileReplacesTheFileAndReportsFailures) {
  grants_.grant(home_.path().string());
  EXPECT_EQ(run("write_local_file", {{"filePath", "file://" + path("b.md")}, {"content", "text"}}),
            R"({"success":true,"path":")" + path("b.md") + R"(","error":null})");
  EXPECT_EQ(testing::readText(home_ / "b.md"), "text");
  EXPECT_EQ(run("write_local_file", {{"filePath", ""}, {"content", "x"}}),
            R"({"success":false,"path":null,"error":"Empty path"})");
  EXPECT_EQ(run("write_local_file", {{"filePath", path("no/dir/c.md")}, {"content", "x"}}),
            R"({"success":false,"path":null,"error":"No such file or directory"})");
}

// Only the last component of name is kept, so ../../x.md lands in local_files as x.md. Content
// given as a base64 data URL is decoded and written as raw bytes.
TEST_F(HostCommandsTest, SaveLocalFileWritesIntoTheLocalFilesFolderOnly) {
  const auto folder = (dataFolder() / "local_files").string();
  EXPECT_EQ(run("save_local_file", {{"name", "../../x.md"}, {"content", "x"}}),
            "\"file://" + folder + "/x.md\"");
  EXPECT_EQ(testing::readText(dataFolder() / "local_files/x.md"), "x");
  // An empty name gets a generated name, which the test pins to one exact value.
  EXPECT_EQ(run("save_local_file", {{"name", ""}, {"content", "y"}}),
            "\"file://" + folder + "/local-1700000000123.md\"");
  EXPECT_EQ(run("save_local_file",
                {{"name", "dot.png"}, {"content", "data:image/png;base64,iVBORw0KGgo="}}),
            "\"file://" + folder + "/dot.png\"");
  EXPECT_EQ(testing::readText(dataFolder() / "local_files/dot.png"), "\x89PNG\r\n\x1a\n");
  // A data URL without a comma is invalid. One whose payload is not base64 reports the decoder's
  // message and offset. Neither writes a file.
  EXPECT_EQ(run("save_local_file", {{"name", "a.txt"}, {"content", "data:text/plain"}}),
            "rejected: invalid data url");
  EXPECT_EQ(run("save_local_file", {{"name", "a.txt"}, {"content", "data:text/plain,hello"}}),
            "rejected: Invalid Base64 text at offset 5");
  EXPECT_FALSE(fs::exists(dataFolder() / "local_files/a.txt"));

  // get_local_file_path answers the path a save would use, again keeping only the last component,
  // and creates nothing.
  EXPECT_EQ(run("get_local_file_path", {{"name", "sub/report.md"}}),
            "\"file://" + folder + "/report.md\"");
  EXPECT_FALSE(fs::exists(dataFolder() / "local_files/report.md"));
}

TEST_F(HostCommandsTest, SaveCommandsNeedTheLocalDataDirectory) {
  // Without a data folder both commands reject rather than write anywhere else.
  context_.directories.data.reset();
  EXPECT_EQ(run("save_local_file", {{"name", "a.md"}, {"content", "x"}}),
            "rejected: local data directory is unavailable");
  EXPECT_EQ(run("get_local_file_path", {{"name", "a.md"}}),
            "rejected: local data directory is unavailable");
}

TEST_F(HostCommandsTest, OpenDialogAnswersTheChosenFileOrCancellation) {
  testing::writeText(home_ / "chosen.md", "chosen text");
  // The first queued answer is empty, which means the dialog was canceled. A canceled answer
  // leaves every other field null.
  dialogs_.openAnswers = {{}, {path("chosen.md")}};
  EXPECT_EQ(
      run("open_local_file_dialog"),
      R"({"canceled":true,"success":null,"path":null,"name":null,"content":null,"error":null,"localFileMode":null})");
  // chosen.md was never granted beforehand, and choosing it in the dialog is enough to read it.
  EXPECT_EQ(
      run("open_local_file_dialog", Json::object()),
      R"({"canceled":false,"success":true,"path":")" + path("chosen.md") +
          R"(","name":"chosen.md","content":"chosen text","error":null,"localFileMode":"quillory-desktop"})");
  // The recorded request shows one Markdown filter with three extensions and a single selection.
  ASSERT_EQ(dialogs_.openRequests.size(), 2u);
  const auto& filter = dialogs_.openRequests[0].filters.at(0);
  EXPECT_EQ(filter.name, "Markdown");
  EXPECT_EQ(filter.extensions, (std::vector<std::string>{"md", "markdown", "txt"}));
  EXPECT_FALSE(dialogs_.openRequests[0].multiple);
}

TEST_F(HostCommandsTest, SaveDialogWritesTheDecodedBytesToTheChosenPath) {
  // nullopt cancels. The other answers are used in order by the next two calls.
  dialogs_.saveAnswers = {std::nullopt, path("out.md"), path("bad.txt")};
  EXPECT_EQ(
      run("save_file_with_dialog", {{"name", "a/b.md"}, {"content", "x"}, {"title", nullptr}}),
      "rejected: Save canceled");
  // data:,aGk= has no media type and is decoded as base64 before it is written.
  EXPECT_EQ(run("save_file_with_dialog",
                {{"name", "report.md"}, {"content", "data:,aGk="}, {"title", "Export"}}),
            "\"" + path("out.md") + "\"");
  EXPECT_EQ(testing::readText(home_ / "out.md"), "hi");
  // An invalid data URL rejects and writes nothing, even though a path was chosen.
  EXPECT_EQ(
      run("save_file_with_dialog", {{"name", "x"}, {"content", "data:nocomma"}, {"title", "  "}}),
      "rejected: invalid data url");
  EXPECT_FALSE(fs::exists(home_ / "bad.txt"));

  // The proposed name keeps only the last component of a/b.md. A null title, or one of only
  // spaces, reaches the dialog as no title.
  EXPECT_EQ(dialogs_.saveRequests[0].proposedName, "b.md");
  EXPECT_EQ(dialogs_.saveRequests[0].title, std::nullopt);
  EXPECT_EQ(dialogs_.saveRequests[1].title, "Export");
  EXPECT_EQ(dialogs_.saveRequests[2].title, std::nullopt);
}

TEST_F(HostCommandsTest, OpenExternalUrlOpensWebAndMailLinksOnly) {
  // URLs are trimmed before they are opened, and the command answers null.
  EXPECT_EQ(run("open_external_url", {{"url", "  https://example.org/a?b=c  "}}), "null");
  EXPECT_EQ(run("open_external_url", {{"url", "mailto:someone@example.org"}}), "null");
  EXPECT_EQ(opener_.opened,
            (std::vector<std::string>{"https://example.org/a?b=c", "mailto:someone@example.org"}));
  EXPECT_EQ(run("open_external_url", {{"url", "  "}}), "rejected: url is required");
  // Only web and mail schemes pass. A bare host with no scheme is refused too.
  for (const std::string_view refused :
       {"file:///etc/passwd", "/home/u/a.sh", "javascript:alert(1)", "smb://host/share",
        "example.org"}) {
    EXPECT_TRUE(
        run("open_external_url", {{"url", refused}}).starts_with("rejected: Refused to open"))
        << refused;
  }
  // The opener recorded only the two accepted URLs.
  EXPECT_EQ(opener_.opened.size(), 2u);
}

TEST_F(HostCommandsTest, MdAssociationDefaultsToEnabledAndPersistsTheChoice) {
  const auto settings = home_ / "config/app" / kDesktopSettingsFileName;
  // With no stored file the setting reads true.
  EXPECT_EQ(run("get_md_association_enabled"), "true");
  EXPECT_EQ(run("set_md_association_enabled", {{"enabled", false}}), "false");
  // The choice is stored as indented JSON in the settings file of the config folder.
  EXPECT_EQ(testing::readText(settings), "{\n  \"mdFileAssociationEnabled\": false\n}");
  EXPECT_EQ(run("get_md_association_enabled"), "false");

  testing::writeText(settings, "{ malformed");
  // Malformed settings text reads as the default rather than failing.
  EXPECT_EQ(run("get_md_association_enabled"), "true");

  // A settings folder that cannot be created answers what reading answers.
  context_.directories.config = home_ / "blocker/app";
  // A file named blocker stands where the folder must go, so creating config/app fails. The set
  // then answers the value a read gives there, the default true.
  testing::writeText(home_ / "blocker", "a file where the folder should be");
  EXPECT_EQ(run("set_md_association_enabled", {{"enabled", false}}), "true");
  // With no config folder at all, reading still answers the default.
  context_.directories.config.reset();
  EXPECT_EQ(run("get_md_association_enabled"), "true");
}

TEST_F(HostCommandsTest, PendingOpenFilePathIsConsumedOnce) {
  pending_.store("/tmp/a.md");
  // The stored path is answered once, and the next call answers null.
  EXPECT_EQ(run("consume_pending_open_file_path"), "\"/tmp/a.md\"");
  EXPECT_EQ(run("consume_pending_open_file_path"), "null");
}

TEST_F(HostCommandsTest, AndroidSystemUiDoesNothingOnTheDesktop) {
  // Both argument shapes, including a null colour, are accepted and change nothing.
  EXPECT_EQ(run("set_android_system_ui", {{"darkMode", true}, {"statusBarColor", "#0f172a"}}),
            "null");
  EXPECT_EQ(run("set_android_system_ui", {{"darkMode", false}, {"statusBarColor", nullptr}}),
            "null");
}

// Each case checks one validation message: an unknown command, a missing key, a wrong type, or
// arguments that are not an object. title accepts null but not a number. The key must be exactly
// url, so href does not count.
TEST_F(HostCommandsTest, RefusesUnknownCommandsAndMissingOrMistypedArguments) {
  const struct {
    std::string_view command;
    Json arguments;
    std::string_view answer;
  } cases[] = {
      {"delete_everything", Json::object(), "rejected: unknown command: delete_everything"},
      {"read_local_file", Json::object(),
       "rejected: invalid arguments for command read_local_file: filePath is required"},
      {"read_local_file",
       {{"filePath", 7}},
       "rejected: invalid arguments for command read_local_file: filePath must be a string"},
      {"read_local_file", Json::array({"/tmp/a.md"}),
       "rejected: invalid arguments for command read_local_file: expected a JSON object"},
      {"write_local_file",
       {{"filePath", "/tmp/x.md"}},
       "rejected: invalid arguments for command write_local_file: content is required"},
      {"save_file_with_dialog",
       {{"name", "a"}, {"content", "b"}, {"title", 3}},
       "rejected: invalid arguments for command save_file_with_dialog: title must be a string or "
       "null"},
      {"set_md_association_enabled",
       {{"enabled", "false"}},
       "rejected: invalid arguments for command set_md_association_enabled: enabled must be a "
       "boolean"},
      {"set_android_system_ui", Json::object(),
       "rejected: invalid arguments for command set_android_system_ui: darkMode is required"},
      {"open_external_url",
       {{"href", "https://example.org"}},
       "rejected: invalid arguments for command open_external_url: url is required"},
  };
  for (const auto& c : cases) EXPECT_EQ(run(c.command, c.arguments), c.answer) << c.command;
}

}  // namespace
}  // namespace quillory
