/*
 * Checks the three-way line merge and the positional version comparison through their result
 * structs and JSON forms. Each table row runs merge3 with the manual strategy and compares the
 * merged text and the conflict count. Separate tests show kLocal and kRemote settling a line
 * changed on both sides, and how strategy names parse. They also fix the exact JSON field order,
 * and compareVersions is checked only through toJson.
 */
#include "merge.h"

#include <gtest/gtest.h>

namespace quillory::engine {
namespace {

TEST(Merge3, DocumentedCases) {
  // Each row holds base, local, remote, the expected merged text and the conflict count. When both
  // sides change the same line differently under kManual, the row expects marker lines around both
  // versions and one conflict, as the first row shows for x, y and z.
  const struct {
    std::string_view base, local, remote;
    std::string_view merged;
    std::size_t conflicts;
  } cases[] = {
      {"x", "y", "z", "<<<<<<< LOCAL\ny\n=======\nz\n>>>>>>> REMOTE", 1},
      {"a\nb", "a\nb\nc", "a\nB", "a\nB\nc", 0},
      // Local deleted the last line, remote kept it: the position stays, as an empty line.
      {"a\nb", "a", "a\nb", "a\n", 0},
      {"a\n", "a\n", "a\nz\n", "a\nz\n", 0},
      {"", "", "", "", 0},
      {"same", "new", "new", "new", 0},
  };
  for (const auto& c : cases) {
    const MergeResult result = merge3(c.base, c.local, c.remote, MergeStrategy::kManual);
    // Streaming the three inputs names the failing row, since the loop itself gives no index.
    EXPECT_EQ(result.mergedText, c.merged) << c.base << " | " << c.local << " | " << c.remote;
    EXPECT_EQ(result.conflicts.size(), c.conflicts);
  }
}

TEST(Merge3, StrategiesSettleDoubleChanges) {
  EXPECT_EQ(merge3("b\nk", "l\nk", "r\nk", MergeStrategy::kLocal).mergedText, "l\nk");
  EXPECT_EQ(merge3("b\nk", "l\nk", "r\nk", MergeStrategy::kRemote).mergedText, "r\nk");
  // Only the exact lower-case names parse; "Local" and the empty string both fall back to kManual.
  EXPECT_EQ(parseMergeStrategy("local"), MergeStrategy::kLocal);
  EXPECT_EQ(parseMergeStrategy("remote"), MergeStrategy::kRemote);
  EXPECT_EQ(parseMergeStrategy("Local"), MergeStrategy::kManual);
  EXPECT_EQ(parseMergeStrategy(""), MergeStrategy::kManual);
}

TEST(Merge3, ConflictJsonRecordsLineAndBothSides) {
  // The conflict's line is 2 because the clash follows the shared first line "k". The quotes in
  // the local side must come out escaped both in mergedText and in the conflict's local field.
  EXPECT_EQ(
      toJson(merge3("k\nb", "k\nl \"q\"", "k\nr", MergeStrategy::kManual)),
      R"({"mergedText":"k\n<<<<<<< LOCAL\nl \"q\"\n=======\nr\n>>>>>>> REMOTE",)"
      R"("conflictCount":1,"hasConflict":true,"conflicts":[{"line":2,"local":"l \"q\"","remote":"r"}]})");
  EXPECT_EQ(toJson(merge3("a", "a", "a", MergeStrategy::kManual)),
            R"({"mergedText":"a","conflictCount":0,"hasConflict":false,"conflicts":[]})");
}

TEST(CompareVersions, PositionalCounts) {
  EXPECT_EQ(toJson(compareVersions("a\nb", "a\nc\nd")),
            R"({"hasChanges":true,"added":1,"removed":0,"changed":1})");
  EXPECT_EQ(toJson(compareVersions("x", "x")),
            R"({"hasChanges":false,"added":0,"removed":0,"changed":0})");
  EXPECT_EQ(toJson(compareVersions("a\nb\nc", "a")),
            R"({"hasChanges":true,"added":0,"removed":2,"changed":0})");
  // splitLines gives no lines for empty text, so "x" counts purely as one added line.
  EXPECT_EQ(toJson(compareVersions("", "x")),
            R"({"hasChanges":true,"added":1,"removed":0,"changed":0})");
}

}  // namespace
}  // namespace quillory::engine
