/*
 * Exercises SearchIndex end to end. Documents go in by id, and search takes the query, a limit, a
 * case-sensitive flag and a whole-word flag. Results are compared as compact "id:score:matchCount"
 * strings or as exact JSON. The tests fix scoring, tie order, limits, reindexing, removal and how
 * non-ASCII runs tokenize.
 */
#include "search_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillory::engine {
namespace {

// "id:score:matchCount" for each result.
std::vector<std::string> ranking(const SearchResult& result) {
  std::vector<std::string> lines;
  for (const SearchHit& hit : result.results) {
    lines.push_back(hit.docId + ":" + std::to_string(hit.score) + ":" +
                    std::to_string(hit.matches.size()));
  }
  return lines;
}

TEST(SearchIndex, SubstringModeFoldsCaseAndReportsByteRanges) {
  SearchIndex index;
  index.indexDocument("d1", "Some NOTES here");
  index.indexDocument("d2", "nothing");
  // The case-folded substring query "Note" matches inside "NOTES" at bytes 5 to 9 and scores 3.
  // With the case flag set, the same query finds nothing.
  const SearchResult result = index.search("Note", 0, false, false);
  EXPECT_EQ(ranking(result), (std::vector<std::string>{"d1:3:1"}));
  EXPECT_EQ(result.results[0].matches[0].range, (ByteRange{5, 9}));
  EXPECT_EQ(result.total, 1u);
  EXPECT_TRUE(index.search("Note", 0, true, false).results.empty());
}

TEST(SearchIndex, WholeWordModeScoresTokensAndHitsOnlyTheWholeQuery) {
  SearchIndex index;
  index.indexDocument("both", "foo and bar");
  index.indexDocument("one", "only foo");
  index.indexDocument("phrase", "foo bar");
  const SearchResult result = index.search("foo bar", 10, false, true);
  // Each query token found adds 2 to the score, but a match is recorded only where the whole query
  // text appears. So "both" scores 4 with no match, "phrase" scores 4 with one, and "one" scores
  // 2. Equal scores keep id order.
  EXPECT_EQ(ranking(result), (std::vector<std::string>{"both:4:0", "phrase:4:1", "one:2:0"}));
  // A document without a hit shows its beginning.
  EXPECT_EQ(result.results[0].snippet, "foo and bar");
}

TEST(SearchIndex, CaseSensitiveWholeWordFindsOnlyLowerCaseTokens) {
  SearchIndex index;
  index.indexDocument("d", "Hello hello");
  // Only the lower-case query finds "Hello hello" with both flags set, matching the test name's
  // claim that tokens are lower-case.
  EXPECT_EQ(index.search("Hello", 0, true, true).total, 0u);
  EXPECT_EQ(index.search("hello", 0, true, true).total, 1u);
}

TEST(SearchIndex, EqualScoresComeInIdOrderAndTheLimitCuts) {
  SearchIndex index;
  // The ids go in out of order, and ties come back in byte order of id: "a", "aa", "b". total
  // still counts all four past the limit of 3.
  for (const char* id : {"c", "a", "b", "aa"}) index.indexDocument(id, "x");
  const SearchResult result = index.search("x", 3, false, false);
  EXPECT_EQ(ranking(result), (std::vector<std::string>{"a:3:1", "aa:3:1", "b:3:1"}));
  EXPECT_EQ(result.total, 4u);
}

TEST(SearchIndex, DefaultLimitIsTwenty) {
  SearchIndex index;
  for (int k = 0; k < 25; ++k) index.indexDocument("doc" + std::to_string(k), "word");
  // A limit of zero or below falls back to 20 results, while total reports all 25 matches.
  EXPECT_EQ(index.search("word", 0, false, true).results.size(), 20u);
  EXPECT_EQ(index.search("word", -5, false, true).total, 25u);
}

TEST(SearchIndex, ReindexRemoveAndClear) {
  SearchIndex index;
  index.indexDocument("d", "alpha");
  // Reindexing an id replaces its text rather than adding to it. Removing an unknown id is
  // accepted without effect.
  index.indexDocument("d", "beta");
  EXPECT_EQ(index.search("alpha", 0, false, true).total, 0u);
  EXPECT_EQ(index.search("beta", 0, false, true).total, 1u);
  index.removeDocument("d");
  index.removeDocument("unknown");
  EXPECT_EQ(index.search("beta", 0, false, false).total, 0u);
  index.indexDocument("e", "beta");
  index.indexDocument("f", "beta");
  index.clear();
  EXPECT_EQ(index.search("beta", 0, false, true).total, 0u);
}

TEST(SearchIndex, QueryWithoutTokensAnswersNothing) {
  SearchIndex index;
  index.indexDocument("d", "a -- b");
  const SearchResult result = index.search(" -- ", 0, false, false);
  // Spaces and dashes give no tokens, so the answer echoes an empty query with no results.
  EXPECT_EQ(toJson(result), R"({"query":"","results":[],"total":0})");
}

TEST(SearchIndex, ChineseRunIsOneToken) {
  SearchIndex index;
  index.indexDocument("zh", "今天天气很好");
  // The Chinese run has no spaces, so the whole run is one token. Whole-word search for part of it
  // fails, substring search succeeds, and the full run matches as a word.
  EXPECT_EQ(index.search("天气", 0, false, true).total, 0u);
  EXPECT_EQ(index.search("天气", 0, false, false).total, 1u);
  EXPECT_EQ(index.search("今天天气很好", 0, false, true).total, 1u);
}

TEST(SearchIndex, JsonShape) {
  SearchIndex index;
  index.indexDocument("n1", "a Note");
  // The JSON field order is fixed. Hit offsets are bytes into the stored text, and each hit
  // carries its own snippet.
  EXPECT_EQ(
      toJson(index.search("note", 5, false, false)),
      R"({"query":"note","results":[{"docId":"n1","score":3,"snippet":"a Note","matchCount":1,)"
      R"("hits":[{"start":2,"end":6,"snippet":"a Note"}]}],"total":1})");
}

}  // namespace
}  // namespace quillory::engine
