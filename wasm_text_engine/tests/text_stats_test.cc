/*
 * Tests the text statistics and similarity functions: line, word and byte counts with a hash
 * fingerprint, and edit distance with a similarity score. The bit-parallel distance is checked
 * against the two-row reference on 3000 random pairs.
 */
#include "text_stats.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "reference_edit_distance.h"

namespace quillory::engine {
namespace {

TEST(Analyze, CountsLinesTokensBytesAndFingerprint) {
  // Lines follow splitLines, so empty text has none and a trailing newline adds an empty last
  // line; the counts for "a\nb" are 2 lines, 2 words and 3 chars.
  const TextStats stats = analyze("a\nb");
  EXPECT_EQ(stats.lines, 2u);
  EXPECT_EQ(stats.words, 2u);
  EXPECT_EQ(stats.chars, 3u);
  EXPECT_EQ(analyze("").lines, 0u);
  EXPECT_EQ(analyze("x\n").lines, 2u);
  EXPECT_EQ(analyze("中文 text").words, 2u);
  // The empty text's fingerprint is the hash of no bytes, written as a decimal string.
  EXPECT_EQ(toJson(analyze("")), R"({"lines":0,"words":0,"chars":0,"fingerprint":"2166136261"})");
}

TEST(Analyze, FingerprintIsFnv1a32) {
  EXPECT_EQ(fnv1a32(""), 2166136261u);
  EXPECT_EQ(fnv1a32("a"), 0xe40c292cu);
  EXPECT_EQ(fnv1a32("foobar"), 0xbf9cf968u);
}

TEST(Similarity, KittenAndSitting) {
  const Similarity result = similarity("kitten", "sitting");
  EXPECT_EQ(result.distance, 3u);
  // The score fits 1 minus distance over the longer length, 1 - 3/7 ≈ 0.571429, printed with six
  // significant digits.
  EXPECT_EQ(toJson(result), R"({"score":0.571429,"distance":3})");
}

TEST(Similarity, EmptyTexts) {
  // Two empty texts score 1 with distance 0, while empty against "abc" scores 0 with distance 3.
  EXPECT_EQ(toJson(similarity("", "")), R"({"score":1,"distance":0})");
  EXPECT_EQ(toJson(similarity("", "abc")), R"({"score":0,"distance":3})");
  EXPECT_EQ(toJson(similarity("abcd", "abcd")), R"({"score":1,"distance":0})");
}

TEST(Similarity, ComparesBytesNotCharacters) {
  EXPECT_EQ(similarity("中", "").distance, 3u);
  // 中 (E4 B8 AD) and 丰 (E4 B8 B0) differ in their last byte only.
  EXPECT_EQ(similarity("中", "丰").distance, 1u);
}

// Lengths around the 64-bit block edges and a two-letter alphabet make every carry path count.
TEST(Similarity, BitParallelDistanceEqualsTheTwoRowTable) {
  // A fixed seed keeps any failing pair reproducible.
  std::mt19937 random(20240601);
  const auto randomText = [&](std::size_t maxLength, char letters) {
    // The length is drawn first, from 0 to maxLength, and then each byte is drawn from the first
    // `letters` lower-case letters.
    std::string text(std::uniform_int_distribution<std::size_t>(0, maxLength)(random), 'a');
    for (char& c : text)
      c = static_cast<char>('a' + std::uniform_int_distribution<int>(0, letters - 1)(random));
    return text;
  };
  for (int round = 0; round < 3000; ++round) {
    // Rounds cycle through maximum lengths of 12, 70 and 200 and alternate between two- and
    // four-letter alphabets, so short, one-block and multi-block inputs all occur.
    const std::size_t maxLength = round % 3 == 0 ? 12 : round % 3 == 1 ? 70 : 200;
    const std::string a = randomText(maxLength, round % 2 ? 2 : 4);
    const std::string b = randomText(maxLength, round % 2 ? 2 : 4);
    ASSERT_EQ(levenshteinDistance(a, b), testing::referenceEditDistance(a, b)) << a << " / " << b;
  }
}

}  // namespace
}  // namespace quillory::engine
