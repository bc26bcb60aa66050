// Ranking of the slash palette's quick commands against what the user typed after the "/".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "palette_catalogue.h"

namespace quillory::engine {

enum class PaletteLanguage { kEnglish, kChinese };

// "en", "eng" and "english" (after normalizeKey) mean English; everything else Chinese.
PaletteLanguage parsePaletteLanguage(std::string_view language);

struct ScoredEntry {
  const PaletteEntry* entry;
  int score;
  std::string_view matchedField;  // "default" for the empty query, else "keyword"
};

struct PaletteAnswer {
  std::string query;  // normalizeKey of the query
  PaletteLanguage language;
  std::vector<ScoredEntry> items;  // best first, at most the limit
  std::size_t total = 0;           // every matching entry
};

class SlashPalette {
 public:
  // Prepares the catalogue's search keys.
  SlashPalette();

  // Entries that match every term of the query, best first; a limit of 0 or less means 24. The
  // answer points into this palette.
  PaletteAnswer rank(std::string_view query, PaletteLanguage language, int limit,
                     bool includeHidden) const;

 private:
  struct Field {
    std::string normalized;
    std::string compact;
  };
  struct PreparedEntry {
    const PaletteEntry* entry;
    int baseScore;
    std::vector<Field> ranked;  // title Zh, title En, action, group, description Zh, En
    std::vector<Field> aliases;
    std::vector<Field> keywords;
  };
  struct Query {
    std::string normalized;
    std::string compact;
    std::vector<Field> terms;
  };

  static int matchScore(const PreparedEntry& entry, const Query& query);
  static bool containsTerm(const PreparedEntry& entry, const Field& term);

  std::vector<PreparedEntry> prepared_;
};

std::string toJson(const PaletteAnswer& answer);
std::string paletteSettingsJson(PaletteLanguage language);

}  // namespace quillory::engine
