/*
 * Tests the grant list in two layers. GrantedPaths holds chosen paths in memory, renders them as
 * JSON, parses them back and answers coverage queries. FileGrants stores that list in the config
 * folder, so a later FileGrants built on the same folders sees earlier grants. The command tests
 * run read_local_file and write_local_file through the CommandTest fixture. They require a refusal
 * unless the path was chosen, and they require that a choice in each dialog command becomes a
 * grant.
 */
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
  // Adding the path that is already newest changes nothing and returns false. A name with a byte
  // that is not valid UTF-8 is rejected.
  EXPECT_FALSE(grants.add("/home/u/a.md"));
  EXPECT_FALSE(grants.add("/home/u/caf\xe9.md"));
  // The rendered list runs oldest first, so re-adding a.md moved it after notes.
  const auto text = grants.render();
  EXPECT_EQ(text,
            "{\n  \"grantedPaths\": [\n    \"/home/u/notes\",\n    \"/home/u/a.md\"\n  ]\n}\n");
  // Parsing the rendered text and rendering it again gives the same bytes, so the stored file
  // round-trips exactly.
  EXPECT_EQ(GrantedPaths::parse(text).render(), text);

  // Unparsable text, a top-level array, or a grantedPaths that is not an array all parse to an
  // empty list rather than failing.
  for (const std::string_view unusable : {"", "not json", "[]", R"({"grantedPaths": "/"})"}) {
    EXPECT_FALSE(GrantedPaths::parse(unusable).covers("/home/u/a.md")) << unusable;
  }
  // Inside the array, relative entries and non-strings are dropped. Absolute paths are kept in
  // lexically normal form, so /srv/x/../y.md covers /srv/y.md.
  const auto mixed =
      GrantedPaths::parse(R"({"grantedPaths": ["relative.md", 7, "/srv/x/../y.md"]})");
  // The relative entry is not resolved against the working directory.
  EXPECT_FALSE(mixed.covers(fs::current_path() / "relative.md"));
  EXPECT_TRUE(mixed.covers("/srv/y.md"));
}

// Coverage goes by whole path components. A grant covers itself and everything below it, but not a
// sibling that shares a name prefix (notes-old, a.md.bak) and not its parent folder.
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

// Adding kMaximumGrants + 1 paths pushes out only the oldest, /f/0. /f/1 through /f/kMaximumGrants
// remain.
TEST(GrantedPaths, TheOldestGrantsGiveWayBeyondTheLimit) {
  GrantedPaths grants;
  for (std::size_t i = 0; i <= GrantedPaths::kMaximumGrants; ++i) {
    grants.add("/f/" + std::to_string(i));
  }
  EXPECT_FALSE(grants.covers("/f/0"));
  EXPECT_TRUE(grants.covers("/f/1"));
  EXPECT_TRUE(grants.covers("/f/" + std::to_string(GrantedPaths::kMaximumGrants)));
}

TEST(FileGrants, GrantsAreRememberedAcrossRuns) {
  TemporaryFolder base;
  testing::writeText(base / "a.md", "a");
  // This temporary FileGrants stores the grant on disk and is then destroyed. The one built on the
  // next line reads it back.
  FileGrants(base / "config", base / "data").grant((base / "a.md").string());
  const FileGrants later(base / "config", base / "data");
  const auto folder = fs::canonical(base.path());
  // The queries start from the canonical base.
  EXPECT_TRUE(later.allows(folder / "a.md"));
  EXPECT_FALSE(later.allows(folder / "other.md"));
  // The config folder was never created by the test, so storing the grant created it along with
  // the grant file.
  EXPECT_TRUE(fs::exists(base / "config" / kFileGrantsFileName));
}

class FileCommandScopeTest : public testing::CommandTest {
 protected:
  std::string path(std::string_view name) const { return (home_ / name).string(); }
};

// Home is not granted here, so the read answers the full record with null fields and the refusal
// text.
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
  // The refused write left the file's text as it was.
  EXPECT_EQ(testing::readText(home_ / "secret.md"), "secret");
}

// The fake dialogs answer from their queues in call order: two open answers, then two save
// answers. Each command records its path as a grant.
TEST_F(FileCommandScopeTest, ChoicesInEveryDialogAreGranted) {
  testing::writeText(home_ / "opened.md", "opened");
  testing::writeText(home_ / "picked.md", "picked");
  dialogs_.openAnswers = {{path("opened.md")}, {path("picked.md")}};
  dialogs_.saveAnswers = {path("saved.md"), path("exported.md")};

  ASSERT_EQ(Json::parse(run("open_local_file_dialog"))["success"], true);
  ASSERT_EQ(
      run("save_file_with_dialog", {{"name", "s.md"}, {"content", "saved"}, {"title", nullptr}}),
      "\"" + path("saved.md") + "\"");
  // dialog.open and dialog.save only answer a path, yet they still grant it.
  ASSERT_EQ(run("dialog.open", Json::object()), "\"" + path("picked.md") + "\"");
  ASSERT_EQ(run("dialog.save", Json::object()), "\"" + path("exported.md") + "\"");

  // Every chosen path, including saved.md and exported.md, must then be writable and readable
  // through the file commands.
  for (const auto* name : {"opened.md", "saved.md", "picked.md", "exported.md"}) {
    EXPECT_EQ(Json::parse(run("write_local_file",
                              {{"filePath", path(name)}, {"content", "new"}}))["success"],
              true)
        << name;
    EXPECT_EQ(Json::parse(run("read_local_file", {{"filePath", path(name)}}))["content"], "new")
        << name;
  }
  // other.md was never chosen, so even a read of it is refused.
  EXPECT_EQ(Json::parse(run("read_local_file", {{"filePath", path("other.md")}}))["success"],
            false);
}

}  // namespace
}  // namespace quillory
