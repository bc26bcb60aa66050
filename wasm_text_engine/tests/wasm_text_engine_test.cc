/*
 * Tests the engine facade that takes plain string arguments and returns string answers. Most path
 * helpers answer bare strings, while the other operations answer JSON. Index calls change state
 * held inside one engine object, so the order of calls within a test matters. A random-bytes test
 * runs every operation on arbitrary input and checks each answer for raw control bytes.
 */
#include "wasm_text_engine.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace quillory::engine {
namespace {

TEST(WasmTextEngine, PathOperationsAnswerBareStrings) {
  WasmTextEngine engine;
  // Most path operations return the plain value; only the hidden check and the folder collection
  // answer JSON.
  EXPECT_EQ(engine.normalizePath(" /notes/a.md "), "notes/a");
  EXPECT_EQ(engine.parentPath("/a"), "");
  EXPECT_EQ(engine.basenamePath("a/b/"), "");
  EXPECT_EQ(engine.pathBasename("a\\b.md"), "b.md");
  EXPECT_EQ(engine.isHiddenCrossSearchFile("notes/.draft.md"), R"({"hidden":true})");
  EXPECT_EQ(engine.collectFolderPaths("file\tx/y/z.md"), R"({"folders":["","x","x/y"]})");
}

TEST(WasmTextEngine, IndexAnswersThroughSearch) {
  WasmTextEngine engine;
  engine.indexDocument("b", "shared words");
  engine.indexDocument("a", "shared text");
  // Both documents score 2 for "shared". The limit of 1 keeps only "a", first by id order, yet
  // total counts both.
  EXPECT_EQ(
      engine.search("shared", 1, false, true),
      R"({"query":"shared","results":[{"docId":"a","score":2,"snippet":"shared text","matchCount":1,)"
      R"("hits":[{"start":0,"end":6,"snippet":"shared text"}]}],"total":2})");
  engine.removeDocument("a");
  // After removing "a" only "b" remains, and the check looks for the total inside the JSON text.
  EXPECT_NE(engine.search("shared", 0, false, false).find(R"("total":1)"), std::string::npos);
  engine.clearIndex();
  EXPECT_EQ(engine.search("shared", 0, false, false),
            R"({"query":"shared","results":[],"total":0})");
}

TEST(WasmTextEngine, TextOperationsAnswerJson) {
  WasmTextEngine engine;
  // The fingerprint is emitted as a decimal string.
  EXPECT_EQ(engine.analyze("a\nb"), R"({"lines":2,"words":2,"chars":3,"fingerprint":"686081808"})");
  EXPECT_EQ(engine.similarity("kitten", "sitting"), R"({"score":0.571429,"distance":3})");
  EXPECT_EQ(engine.compareVersions("a", "b"),
            R"({"hasChanges":true,"added":0,"removed":0,"changed":1})");
  // With the "local" strategy, a line changed on both sides settles to the local "y" without a
  // conflict.
  EXPECT_EQ(engine.merge3("x", "y", "z", "local"),
            R"({"mergedText":"y","conflictCount":0,"hasConflict":false,"conflicts":[]})");
  EXPECT_EQ(engine.extractTags("#ok"), R"({"tags":["ok"],"count":1})");
  // The false flag makes the match ignore case, so "x" replaces the "X".
  EXPECT_EQ(engine.replaceAllText("aXa", "x", "-", false), R"({"text":"a-a","replaced":1})");
  // The "en" language selects English titles, and a limit of 1 keeps only the top entry.
  EXPECT_NE(engine.slashPalette("", "en", 1, false).find(R"("title":"File List")"),
            std::string::npos);
  EXPECT_NE(engine.slashPaletteSettings("en").find(R"("language":"en")"), std::string::npos);
}

// Arbitrary bytes (invalid UTF-8, NUL, lone continuation bytes) never break an operation, and
// every JSON answer stays free of raw control bytes.
TEST(WasmTextEngine, ArbitraryBytesAreSafe) {
  // A fixed seed keeps a failing input reproducible.
  std::mt19937 random(99);
  const auto bytes = [&](std::size_t length) {
    std::string text(length, '\0');
    for (char& c : text) c = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
    return text;
  };
  const auto expectCleanJson = [](const std::string& json) {
    // Only bytes below 0x20 fail; bytes from 0x80 up, including invalid UTF-8, pass this check.
    for (const char c : json) ASSERT_GE(static_cast<unsigned char>(c), 0x20) << json;
  };
  WasmTextEngine engine;
  for (int round = 0; round < 300; ++round) {
    // Lengths cycle through 0 to 39 and 0 to 22, so empty inputs occur too.
    const std::string a = bytes(round % 40);
    const std::string b = bytes(round % 23);
    expectCleanJson(engine.diff(a, b));
    expectCleanJson(engine.merge3(a, b, a + b, "manual"));
    expectCleanJson(engine.findInText(a + b + a, b.substr(0, 2), round % 2 == 0));
    expectCleanJson(engine.replaceAllText(a, b.substr(0, 1), b, false));
    expectCleanJson(engine.extractTags("---\ntags: " + a + "\n---\n#" + b));
    // round is passed straight in as the limit, so a limit of zero and growing positive limits
    // both run.
    expectCleanJson(engine.slashPalette(a, b, round, round % 2 == 0));
    expectCleanJson(engine.collectFolderPaths("file\t" + a + "\nfolder\t" + b));
    expectCleanJson(engine.similarity(a, b));
    expectCleanJson(engine.analyze(a));
    // The index grows across rounds under random ids. A repeated id replaces the earlier text, so
    // later searches face a mixed index.
    engine.indexDocument(b, a);
    // The limit cycles from 0 to 4, and both flags change from round to round.
    expectCleanJson(engine.search(a.substr(0, 3), round % 5, round % 3 == 0, round % 2 == 0));
  }
}

}  // namespace
}  // namespace quillory::engine
