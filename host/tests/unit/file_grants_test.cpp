#include "core/file_grants.hpp"

#include <gtest/gtest.h>

#include "command_fixture.hpp"
#include "core/granted_paths.hpp"
#include "temporary_folder.hpp"

namespace quillory {
namespace {

using testing::TemporaryFolder;
namespace fs = std::filesystem;
using Json = nlohmann::json;

TEST(GrantedPaths, ReadsItsOwnTextBackAndIgnoresWhatItCannotUse) {
  GrantedPaths grants;
  EXPECT_TRUE(grants.add("/home/u/a.md"));
  EXPECT_TRUE(grants.add("/home/u/notes"));
  EXPECT_TRUE(grants.add("/home/u/a.md"));  // chosen again: now the newest
  EXPECT_FALSE(grants.add("/home/u/a.md"));
  EXPECT_FALSE(grants.add("/home/u/caf\xe9.md"));
  const auto text = grants.render();
  EXPECT_EQ(text,
            "{\n  \"grantedPaths\": [\n    \"/home/u/notes\",\n    \"/home/u/a.md\"\n  ]\n}\n");
  EXPECT_EQ(GrantedPaths::parse(text).render(), text);

  for (const std::string_view unusable : {"", "not json", "[]", R"({"grantedPaths": "/"})"}) {
    EXPECT_FALSE(GrantedPaths::parse(unusable).covers("/home/u/a.md")) << unusable;
  }
  const auto mixed =
      GrantedPaths::parse(R"({"grantedPaths": ["relative.md", 7, "/srv/x/../y.md"]})");
  EXPECT_FALSE(mixed.covers(fs::current_path() / "relative.md"));
  EXPECT_TRUE(mixed.covers("/srv/y.md"));
}

TEST(GrantedPaths, CoversTheGrantAndWhatLiesBelowItOnly) {
  GrantedPaths grants;
  grants.add("/home/u/notes");
  grants.add("/home/u/a.md");
  const struct {
    const char* path;
    bool covered;
  } cases[] = {
      {"/home/u/notes", true},           {"/home/u/notes/deep/b.md", true}, {"/home/u/a.md", true},
      {"/home/u/notes-old/b.md", false}, {"/home/u/a.md.bak", false},       {"/home/u", false},
      {"/etc/hostname", false},
  };
  for (const auto& c : cases) EXPECT_EQ(grants.covers(c.path), c.covered) << c.path;
}

TEST(GrantedPaths, TheOldestGrantsGiveWayBeyondTheLimit) {
  GrantedPaths grants;
  for (std::size_t i = 0; i <= GrantedPaths::kMaximumGrants; ++i) {
    grants.add("/f/" + std::to_string(i));
  }
  EXPECT_FALSE(grants.covers("/f/0"));
  EXPECT_TRUE(grants.covers("/f/1"));
  EXPECT_TRUE(grants.covers("/f/" + std::to_string(GrantedPaths::kMaximumGrants)));
}

// base/ holds the user's files: chosen/ was chosen, secret.md was not; config/ and data/ are the
// program's folders.
class FileGrantsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(base_ / "chosen");
    fs::create_directories(base_ / "chosen-old");
    fs::create_directories(base_ / "data/local_files");
    testing::writeText(base_ / "chosen/a.md", "a");
    testing::writeText(base_ / "secret.md", "s");
    fs::create_symlink(base_ / "secret.md", base_ / "chosen/link-out.md");
    fs::create_symlink(base_ / "chosen/a.md", base_ / "link-in.md");
    fs::create_directory_symlink(base_ / "chosen", base_ / "chosen-link");
  }

  std::string path(std::string_view name) const { return (base_ / name).string(); }
  FileGrants grants() const { return FileGrants(base_ / "config", base_ / "data"); }

  TemporaryFolder base_;
};

TEST_F(FileGrantsTest, AllowsTheDataFolderAndChosenPathsAndRefusesTheRest) {
  auto granted = grants();
  granted.grant(path("chosen"));
  const struct {
    std::string path;
    bool allowed;
  } cases[] = {
      {path("data/local_files/x.md"), true},
      {path("chosen/a.md"), true},
      {path("chosen/new.md"), true},
      {path("link-in.md"), true},  // a link naming a chosen file
      {path("chosen-link/a.md"), true},
      {path("secret.md"), false},
      {path("chosen/../secret.md"), false},
      {path("chosen/link-out.md"), false},  // a link in a chosen folder leading out of it
      {path("chosen-old/b.md"), false},
      {path("data/../secret.md"), false},
      {"/etc/hostname", false},
  };
  for (const auto& c : cases) EXPECT_EQ(granted.check(c.path).ok(), c.allowed) << c.path;
  EXPECT_EQ(granted.check(path("secret.md")).error(),
            "Refused: " + path("secret.md") + " was not chosen by the user");
}

TEST_F(FileGrantsTest, GrantsAreRememberedAcrossRuns) {
  grants().grant(path("chosen/a.md"));
  const auto later = grants();
  EXPECT_TRUE(later.check(path("chosen/a.md")));
  EXPECT_FALSE(later.check(path("chosen/other.md")));
  EXPECT_TRUE(fs::exists(base_ / "config" / kFileGrantsFileName));
}

TEST_F(FileGrantsTest, TheGrantsFileStaysOutOfReachUnderAChosenFolder) {
  auto granted = grants();
  granted.grant(base_.path().string());
  EXPECT_TRUE(granted.check(path("secret.md")));
  EXPECT_FALSE(granted.check(path("config/file-grants.json")));
}

class FileCommandScopeTest : public testing::CommandTest {
 protected:
  std::string path(std::string_view name) const { return (home_ / name).string(); }
};

TEST_F(FileCommandScopeTest, FileCommandsRefuseWhatTheUserDidNotChoose) {
  testing::writeText(home_ / "secret.md", "secret");
  EXPECT_EQ(run("read_local_file", {{"filePath", path("secret.md")}}),
            R"({"success":false,"path":null,"name":null,"content":null,"error":"Refused: )" +
                path("secret.md") + R"( was not chosen by the user","localFileMode":null})");
  // Refused before anything is looked at, so a missing file reads the same.
  EXPECT_EQ(
      Json::parse(run("read_local_file", {{"filePath", "file://" + path("missing.md")}}))["error"],
      "Refused: " + path("missing.md") + " was not chosen by the user");
  EXPECT_EQ(run("write_local_file", {{"filePath", path("secret.md")}, {"content", "changed"}}),
            R"({"success":false,"path":null,"error":"Refused: )" + path("secret.md") +
                R"( was not chosen by the user"})");
  EXPECT_EQ(testing::readText(home_ / "secret.md"), "secret");
}

TEST_F(FileCommandScopeTest, ChoicesInEveryDialogAreGranted) {
  testing::writeText(home_ / "opened.md", "opened");
  testing::writeText(home_ / "picked.md", "picked");
  dialogs_.openAnswers = {{path("opened.md")}, {path("picked.md")}};
  dialogs_.saveAnswers = {path("saved.md"), path("exported.md")};

  ASSERT_EQ(Json::parse(run("open_local_file_dialog"))["success"], true);
  ASSERT_EQ(
      run("save_file_with_dialog", {{"name", "s.md"}, {"content", "saved"}, {"title", nullptr}}),
      "\"" + path("saved.md") + "\"");
  ASSERT_EQ(run("dialog.open", Json::object()), "\"" + path("picked.md") + "\"");
  ASSERT_EQ(run("dialog.save", Json::object()), "\"" + path("exported.md") + "\"");

  for (const auto* name : {"opened.md", "saved.md", "picked.md", "exported.md"}) {
    EXPECT_EQ(Json::parse(run("write_local_file",
                              {{"filePath", path(name)}, {"content", "new"}}))["success"],
              true)
        << name;
    EXPECT_EQ(Json::parse(run("read_local_file", {{"filePath", path(name)}}))["content"], "new")
        << name;
  }
  EXPECT_EQ(Json::parse(run("read_local_file", {{"filePath", path("other.md")}}))["success"],
            false);
}

}  // namespace
}  // namespace quillory
