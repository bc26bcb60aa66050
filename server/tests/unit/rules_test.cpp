// The account rules, the waits after wrong passwords, document-name rules and the UTF-8 reading
// they share.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/file_names.h"
#include "auth/account_rules.h"
#include "auth/login_delays.h"
#include "share/presence_board.h"
#include "text/utf8.h"

namespace {

using quillory::api::file_name_problem;
using quillory::auth::is_valid_password;
using quillory::auth::is_valid_username;
using quillory::auth::same_username;

// Names must be 3 to 20 ASCII letters or digits. A space, punctuation, an underscore, a non-ASCII
// letter, a trailing newline and an embedded NUL each make a name invalid.
TEST(AccountRules, usernames_are_3_to_20_ascii_letters_and_digits) {
  const struct {
    std::string name;
    bool valid;
  } cases[] = {
      {"abc", true},
      {"Alice2024", true},
      {std::string(20, 'a'), true},
      {"ab", false},
      {std::string(21, 'a'), false},
      {"", false},
      {"al ice", false},
      {"alice!", false},
      {"al_ice", false},
      {"élise", false},
      {"alice\n", false},
      {std::string("ab\0c", 4), false},
  };
  // The name is streamed on failure so the failing case is visible.
  for (const auto& c : cases) EXPECT_EQ(is_valid_username(c.name), c.valid) << c.name;
}

TEST(AccountRules, passwords_are_6_to_30_characters_not_bytes) {
  EXPECT_TRUE(is_valid_password("123456"));
  EXPECT_TRUE(is_valid_password(std::string(30, 'x')));
  EXPECT_FALSE(is_valid_password("12345"));
  EXPECT_FALSE(is_valid_password(std::string(31, 'x')));
  // Ten Chinese characters are 30 bytes but 10 characters.
  EXPECT_TRUE(is_valid_password("密码密码密码密码密码"));
  // Eleven of them exceed no byte rule, but 31 three-byte characters exceed the character rule.
  std::string long_password;
  for (int i = 0; i < 31; ++i) long_password += "密";
  EXPECT_FALSE(is_valid_password(long_password));
  // The bytes 0xff and 0xfe never occur in UTF-8. The password is refused even though it is long
  // enough.
  EXPECT_FALSE(
      is_valid_password("abc\xff\xfe"
                        "def"));
}

// Only ASCII case is folded; any extra or different character makes the names differ.
TEST(AccountRules, usernames_match_ignoring_ascii_case_only) {
  EXPECT_TRUE(same_username("Alice", "aLICE"));
  EXPECT_FALSE(same_username("alice", "alice2"));
  EXPECT_FALSE(same_username("alice", "alicf"));
}

// Keys join a username and an address, and the constructor argument bounds how many are kept.
// After policy.free_failures free takes, the next one waits 1 s. A thousand one-time keys do not
// push out the key that is being held back, while a new address for the same name starts free.
TEST(LoginDelays, a_flood_of_addresses_keeps_the_counts_that_hold_someone_back) {
  quillory::auth::LoginDelays delays(100);
  const quillory::auth::LoginDelayPolicy policy;
  for (int i = 0; i < policy.free_failures; ++i) {
    EXPECT_EQ(delays.take("annie 203.0.113.9", policy, 0), std::nullopt);
  }
  EXPECT_EQ(delays.take("annie 203.0.113.9", policy, 0), 1);
  for (int i = 0; i < 1000; ++i) delays.take("annie 10.0.0." + std::to_string(i), policy, 0);
  EXPECT_EQ(delays.take("annie 203.0.113.9", policy, 0), 1);
  EXPECT_EQ(delays.take("annie 198.51.100.7", policy, 0), std::nullopt);
}

// Accepted names come back as nullopt and are stored unchanged. SQL-like text, leading-dot
// segments, dots inside names, a trailing "/", non-ASCII names and exactly 1024 bytes are all
// accepted.
TEST(FileNames, accepted_names_are_stored_as_given) {
  for (const std::string& name : std::vector<std::string>{
           "a.md", "notes/today.md", "folder/", "中文/笔记.md", "x'; DROP TABLE documents; --",
           "..hidden/.config", "a..b/c.", std::string(1024, 'n')}) {
    EXPECT_EQ(file_name_problem(name), std::nullopt) << name;
  }
}

// Only whole "." or ".." segments are refused, not dots inside a name. 1025 bytes is over the
// limit. The control characters tested are NUL, newline, tab and DEL.
TEST(FileNames, refused_names_say_why) {
  const struct {
    std::string name;
    std::string problem;
  } cases[] = {
      {"", "File name is empty"},
      {std::string(1025, 'n'), "File name is longer than 1024 bytes"},
      {"../etc/passwd", "File name contains a \".\" or \"..\" segment"},
      {"a/../b", "File name contains a \".\" or \"..\" segment"},
      {"a/./b", "File name contains a \".\" or \"..\" segment"},
      {"a/..", "File name contains a \".\" or \"..\" segment"},
      {".", "File name contains a \".\" or \"..\" segment"},
      {std::string("a\0b", 3), "File name contains a control character"},
      {"line\nbreak", "File name contains a control character"},
      {"tab\there", "File name contains a control character"},
      {"del\x7f", "File name contains a control character"},
      {"bad\xc3(", "File name is not valid UTF-8"},
  };
  for (const auto& c : cases) EXPECT_EQ(file_name_problem(c.name), c.problem) << c.name;
}

TEST(Utf8, counts_code_points_and_refuses_malformed_sequences) {
  using quillory::text::count_code_points;
  EXPECT_EQ(count_code_points(""), 0u);
  // The three characters take 1, 3 and 4 bytes but count as 3.
  EXPECT_EQ(count_code_points("a€😀"), 3u);
  EXPECT_EQ(count_code_points("\xc0\xaf"), std::nullopt);          // overlong "/"
  EXPECT_EQ(count_code_points("\xed\xa0\x80"), std::nullopt);      // surrogate
  EXPECT_EQ(count_code_points("\xf4\x90\x80\x80"), std::nullopt);  // past U+10FFFF
  EXPECT_EQ(count_code_points("\xe2\x82"), std::nullopt);          // cut short
}

// With the settings shown, a report stays listed for 1000 ms, a document keeps two visitors and
// the board keeps two documents. Each report answers with the list currently online for that
// document.
TEST(PresenceBoard, visitors_stay_online_for_the_window_and_the_board_stays_bounded) {
  quillory::share::PresenceBoard board({1000, 2, 2});
  const auto ids = [](const std::vector<quillory::share::Presence>& online) {
    std::vector<std::string> listed;
    for (const auto& presence : online) listed.push_back(presence.viewer_id);
    return listed;
  };
  const auto visitor = [](const std::string& id) {
    return quillory::share::Presence{id, id, true, false, 0};
  };
  EXPECT_EQ(ids(board.report("doc", visitor("a"), 0)), (std::vector<std::string>{"a"}));
  EXPECT_EQ(ids(board.report("doc", visitor("b"), 500)), (std::vector<std::string>{"a", "b"}));
  // Full: a third is answered but not kept, until someone leaves by going quiet.
  EXPECT_EQ(ids(board.report("doc", visitor("c"), 600)), (std::vector<std::string>{"a", "b"}));
  // At 1000, a's report from 0 is exactly 1000 ms old and no longer counts, which makes room for
  // c.
  EXPECT_EQ(ids(board.report("doc", visitor("c"), 1000)), (std::vector<std::string>{"b", "c"}));
  // Two documents at most; a third gets in once the others have gone quiet.
  board.report("other", visitor("x"), 1000);
  // At 1100 both stored documents are still active, so "third" answers with just its caller. By
  // 3000 the others are quiet and z is kept, so y joins z at 3100.
  EXPECT_EQ(ids(board.report("third", visitor("y"), 1100)), (std::vector<std::string>{"y"}));
  EXPECT_EQ(ids(board.report("doc", visitor("b"), 1200)), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(ids(board.report("third", visitor("z"), 3000)), (std::vector<std::string>{"z"}));
  EXPECT_EQ(ids(board.report("third", visitor("y"), 3100)), (std::vector<std::string>{"z", "y"}));
}

}  // namespace
