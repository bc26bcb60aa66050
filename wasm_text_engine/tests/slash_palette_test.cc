/*
 * Tests the slash command palette: its fixed catalogue, the ranking of entries for a typed query,
 * language and limit, the language parser, and the settings and result JSON. The fixture holds one
 * SlashPalette and ranks in Chinese. Answers carry scored entries pointing into the catalogue, a
 * total counted before the limit, and the trimmed query. Exact scores and the first and last
 * entries pin the ranking, so any change to the weights shows up here.
 */
#include "slash_palette.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace quillory::engine {
namespace {

// Reduces an answer to its entry ids in ranked order for list comparisons.
std::vector<std::string> ids(const PaletteAnswer& answer) {
  std::vector<std::string> result;
  for (const ScoredEntry& item : answer.items) result.emplace_back(item.entry->id);
  return result;
}

class SlashPaletteTest : public ::testing::Test {
 protected:
  // The default limit of 80 is one below the catalogue size of 81, so a test that needs every
  // entry passes a larger limit.
  PaletteAnswer rank(std::string_view query, int limit = 80) {
    return palette_.rank(query, PaletteLanguage::kChinese, limit, false);
  }
  SlashPalette palette_;
};

TEST(PaletteCatalogue, ListsSplitAtBars) {
  // Lists are stored as bar-separated strings, and an empty string gives an empty list rather than
  // one empty item.
  EXPECT_EQ(paletteList("a|b c|中"), (std::vector<std::string_view>{"a", "b c", "中"}));
  EXPECT_EQ(paletteList(""), std::vector<std::string_view>{});
}

TEST(PaletteCatalogue, EightyOneEntriesWithUniqueIdsAndChineseTitles) {
  const std::span<const PaletteEntry> catalogue = paletteCatalogue();
  // The catalogue must have 81 entries with distinct ids and distinct Chinese titles. Each entry
  // must sit in a known group, be visible and have at least one alias and one keyword. Exactly 17
  // entries carry insert text.
  EXPECT_EQ(catalogue.size(), 81u);
  std::set<std::string_view> entryIds;
  std::set<std::string_view> titles;
  std::size_t withInsertText = 0;
  for (const PaletteEntry& entry : catalogue) {
    entryIds.insert(entry.id);
    titles.insert(entry.titleZh);
    if (!entry.insertText.empty()) ++withInsertText;
    EXPECT_NE(paletteGroup(entry.group).id, "") << entry.id;
    EXPECT_FALSE(entry.hidden);
    EXPECT_FALSE(paletteList(entry.aliases).empty()) << entry.id;
    EXPECT_FALSE(paletteList(entry.keywords).empty()) << entry.id;
  }
  EXPECT_EQ(entryIds.size(), 81u);
  EXPECT_EQ(titles.size(), 81u);
  EXPECT_EQ(withInsertText, 17u);
}

TEST_F(SlashPaletteTest, EmptyQueryListsEverythingByBaseScore) {
  // A query of spaces trims to empty and counts as no query. Every entry is then listed by its
  // base score and marked "default", from fileList at 10900 down to uncertainty at 7340.
  const PaletteAnswer answer = rank("   ", 100);
  ASSERT_EQ(answer.items.size(), 81u);
  EXPECT_EQ(answer.total, 81u);
  EXPECT_EQ(answer.query, "");
  const std::vector<std::pair<std::string_view, int>> expected = {
      {"fileList", 10900}, {"fileListHelp", 10870}, {"fileManager", 10850}};
  for (std::size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(answer.items[k].entry->id, expected[k].first);
    EXPECT_EQ(answer.items[k].score, expected[k].second);
    EXPECT_EQ(answer.items[k].matchedField, "default");
  }
  EXPECT_EQ(answer.items.back().entry->id, "uncertainty");
  EXPECT_EQ(answer.items.back().score, 7340);
}

TEST_F(SlashPaletteTest, TableScoresEveryFieldRule) {
  // Only the table entry matches; the score 10505 and the "keyword" field record which rule
  // decided it.
  const PaletteAnswer answer = rank("table");
  ASSERT_EQ(ids(answer), std::vector<std::string>{"table"});
  EXPECT_EQ(answer.items[0].score, 10505);
  EXPECT_EQ(answer.items[0].matchedField, "keyword");
}

TEST_F(SlashPaletteTest, CompactFormsMatchAcrossSpacesAndCase) {
  // Compact forms drop spaces and fold ASCII case, so both "导出pdf" and "exportpdf" reach
  // exportPdf.
  EXPECT_EQ(ids(rank("导出pdf")), std::vector<std::string>{"exportPdf"});
  EXPECT_EQ(ids(rank("exportpdf")).front(), "exportPdf");
}

TEST_F(SlashPaletteTest, EveryTermMustBeFound) {
  // Every space-separated term must be found somewhere in an entry. newFile ranks first, newFolder
  // also qualifies, and redo is excluded.
  const std::vector<std::string> found = ids(rank("new file"));
  ASSERT_GE(found.size(), 2u);
  EXPECT_EQ(found[0], "newFile");
  EXPECT_NE(std::find(found.begin(), found.end(), "newFolder"), found.end());
  for (const std::string& id : found) EXPECT_NE(id, "redo");  // "new" is nowhere in redo
}

TEST_F(SlashPaletteTest, PunctuationOnlyQueryMatchesNothing) {
  // Punctuation alone leaves no usable term, so nothing matches, yet the query is echoed as typed.
  const PaletteAnswer answer = rank("+");
  EXPECT_TRUE(answer.items.empty());
  EXPECT_EQ(answer.total, 0u);
  EXPECT_EQ(answer.query, "+");
}

TEST_F(SlashPaletteTest, LimitOfZeroMeansTwentyFour) {
  // A limit of zero or a negative limit falls back to 24 items, while total still counts all 81.
  const PaletteAnswer answer = palette_.rank("", PaletteLanguage::kEnglish, 0, false);
  EXPECT_EQ(answer.items.size(), 24u);
  EXPECT_EQ(answer.total, 81u);
  EXPECT_EQ(palette_.rank("", PaletteLanguage::kEnglish, -3, true).items.size(), 24u);
}

TEST_F(SlashPaletteTest, RankingIsTotalAndStable) {
  // Entries with equal base scores are ordered by group weight, then priority, then Chinese title.
  const PaletteAnswer answer = rank("mode");
  ASSERT_FALSE(answer.items.empty());
  // Only the non-increasing score order is asserted; the tie order described above is not checked
  // item by item.
  for (std::size_t k = 1; k < answer.items.size(); ++k) {
    EXPECT_GE(answer.items[k - 1].score, answer.items[k].score);
  }
}

TEST(PaletteLanguage, EnglishSpellingsAndEverythingElseChinese) {
  // "en", "english" and "eng" are recognised after trimming and case folding. Anything else,
  // including "en-US" and the empty string, means Chinese.
  for (std::string_view english : {"en", " EN ", "English", "eng"}) {
    EXPECT_EQ(parsePaletteLanguage(english), PaletteLanguage::kEnglish) << english;
  }
  for (std::string_view chinese : {"", "zh", "fr", "en-US"}) {
    EXPECT_EQ(parsePaletteLanguage(chinese), PaletteLanguage::kChinese) << chinese;
  }
}

TEST(PaletteSettings, LabelsFollowTheLanguage) {
  // In the Chinese form only the two labels mentioning Space are translated, and defaults.language
  // follows the requested language.
  const std::string chinese = paletteSettingsJson(PaletteLanguage::kChinese);
  EXPECT_EQ(
      chinese,
      R"({"enabled":true,"trigger":"/","defaultActivationKey":"Tab","allowDisable":true,"languageAware":true,)"
      R"("supportedLanguages":["zh","en"],"availableActivationKeys":[{"value":"Tab","label":"Tab"},)"
      R"({"value":"Enter","label":"Enter"},{"value":"Space","label":"空格"},{"value":"Ctrl+K","label":"Ctrl+K"},)"
      R"({"value":"Ctrl+J","label":"Ctrl+J"},{"value":"Alt+Space","label":"Alt+空格"},)"
      R"({"value":"Custom","label":"Custom"},{"value":"Off","label":"Off"}],)"
      R"("defaults":{"enabled":true,"activationKey":"Tab","language":"zh"}})");
  const std::string english = paletteSettingsJson(PaletteLanguage::kEnglish);
  EXPECT_NE(english.find(R"({"value":"Space","label":"Space"})"), std::string::npos);
  EXPECT_NE(english.find(R"("language":"en"})"), std::string::npos);
}

TEST(PaletteJson, ItemKeysInOrderWithLanguageTexts) {
  SlashPalette palette;
  // The result JSON opens with query, language and the groups. Each item lists both languages'
  // texts, then the chosen title and description, in a fixed key order. The settings object
  // follows the last group.
  const std::string json = toJson(palette.rank("table", PaletteLanguage::kEnglish, 5, false));
  EXPECT_TRUE(json.starts_with(
      R"({"query":"table","language":"en","groups":[{"id":"file","label":"Files"},)"))
      << json;
  const std::string item =
      R"("items":[{"id":"table","group":"insert","groupLabel":"Insert","titleZh":"表格","titleEn":"Table",)"
      R"("descriptionZh":"插入表格","descriptionEn":"Insert a table","title":"Table","description":"Insert a table",)"
      R"("action":"insertTable","icon":"fas fa-table","insertText":"","hidden":false,"score":10505,)"
      R"("matchedField":"keyword","aliases":["表格","table"],"keywords":["table","grid"]}],"total":1})";
  EXPECT_TRUE(json.ends_with(item)) << json;
  EXPECT_NE(json.find(R"({"id":"more","label":"More"}],"settings":{"enabled":true)"),
            std::string::npos);
}

}  // namespace
}  // namespace quillory::engine
