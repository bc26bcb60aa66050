/*
 * Ranks the palette catalogue against a typed query. The constructor builds one PreparedEntry per
 * catalogue entry, holding the normalizeKey and compactKey forms of its six ranked fields, its
 * aliases and its keywords, plus a base score. rank filters the prepared entries by the query's
 * terms, scores the survivors with matchScore, then sorts and truncates them. toJson and
 * paletteSettingsJson write the answer and a fixed settings block through writeSettings, choosing
 * labels by language. The prepared data points into the catalogue and is only read after
 * construction.
 */
#include "slash_palette.h"

#include <algorithm>
#include <array>

#include "json_writer.h"
#include "text_primitives.h"

namespace quillory::engine {

namespace {

constexpr int kDefaultLimit = 24;
constexpr int kTermScore = 35;

// These are the points one field earns per kind of match; a field earns only the best kind it
// reaches.
struct FieldWeights {
  int exact;
  int prefix;
  int contains;
};

// In the order of PreparedEntry::ranked.
constexpr std::array<FieldWeights, 6> kRankedFieldWeights = {{
    {400, 260, 160},  // Chinese title
    {380, 250, 150},  // English title
    {240, 180, 120},  // action
    {160, 120, 90},   // group
    {100, 70, 40},    // Chinese description
    {100, 70, 40},    // English description
}};
// Each alias and each keyword is scored on its own and summed, so an entry with several matching
// aliases can gain more from them than from its title.
constexpr FieldWeights kAliasWeights = {320, 220, 140};
constexpr FieldWeights kKeywordWeights = {180, 120, 80};

// The JSON lists the activation keys in this order.
constexpr std::array<std::string_view, 8> kActivationKeys = {
    "Tab", "Enter", "Space", "Ctrl+K", "Ctrl+J", "Alt+Space", "Custom", "Off"};

bool startsWith(std::string_view text, std::string_view start) { return text.starts_with(start); }

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

std::string_view languageCode(PaletteLanguage language) {
  return language == PaletteLanguage::kEnglish ? "en" : "zh";
}

std::string_view inLanguage(PaletteLanguage language, std::string_view english,
                            std::string_view chinese) {
  return language == PaletteLanguage::kEnglish ? english : chinese;
}

// Only "Space" and "Alt+Space" get Chinese labels; every other key is its own label.
std::string_view activationKeyLabel(std::string_view key, PaletteLanguage language) {
  if (language == PaletteLanguage::kChinese) {
    if (key == "Space") return "空格";
    if (key == "Alt+Space") return "Alt+空格";
  }
  return key;
}

// Writes one fixed object. toJson nests it under "settings", and paletteSettingsJson returns it
// alone; only the key labels and defaults.language depend on the language.
void writeSettings(JsonWriter& json, PaletteLanguage language) {
  json.beginObject()
      .key("enabled")
      .boolean(true)
      .key("trigger")
      .string("/")
      .key("defaultActivationKey")
      .string("Tab")
      .key("allowDisable")
      .boolean(true)
      .key("languageAware")
      .boolean(true)
      .key("supportedLanguages")
      .stringArray({"zh", "en"})
      .key("availableActivationKeys")
      .beginArray();
  for (std::string_view key : kActivationKeys) {
    json.beginObject()
        .key("value")
        .string(key)
        .key("label")
        .string(activationKeyLabel(key, language))
        .endObject();
  }
  json.endArray()
      .key("defaults")
      .beginObject()
      .key("enabled")
      .boolean(true)
      .key("activationKey")
      .string("Tab")
      .key("language")
      .string(languageCode(language))
      .endObject()
      .endObject();
}

}  // namespace

// The input is normalized by normalizeKey before the comparison, so an empty or unknown name gives
// Chinese.
PaletteLanguage parsePaletteLanguage(std::string_view language) {
  const std::string key = normalizeKey(language);
  return (key == "en" || key == "eng" || key == "english") ? PaletteLanguage::kEnglish
                                                           : PaletteLanguage::kChinese;
}

SlashPalette::SlashPalette() {
  // Each field is kept in its normalized form and in compactKey of that form; matching tries both.
  const auto prepare = [](std::string_view text) {
    std::string normalized = normalizeKey(text);
    std::string compact = compactKey(normalized);
    return Field{std::move(normalized), std::move(compact)};
  };
  const std::span<const PaletteEntry> catalogue = paletteCatalogue();
  prepared_.reserve(catalogue.size());
  for (const PaletteEntry& entry : catalogue) {
    // The base score is priority × 10 plus the group's weight; for example, priority 5 in a group
    // of weight 700 gives 750.
    PreparedEntry item{&entry, entry.priority * 10 + paletteGroup(entry.group).weight, {}, {}, {}};
    // This order must match kRankedFieldWeights, because matchScore pairs the two by index.
    for (std::string_view text : {entry.titleZh, entry.titleEn, entry.action, entry.group,
                                  entry.descriptionZh, entry.descriptionEn}) {
      item.ranked.push_back(prepare(text));
    }
    for (std::string_view alias : paletteList(entry.aliases))
      item.aliases.push_back(prepare(alias));
    for (std::string_view keyword : paletteList(entry.keywords))
      item.keywords.push_back(prepare(keyword));
    prepared_.push_back(std::move(item));
  }
}

PaletteAnswer SlashPalette::rank(std::string_view queryText, PaletteLanguage language, int limit,
                                 bool includeHidden) const {
  Query query;
  query.normalized = normalizeKey(queryText);
  query.compact = compactKey(query.normalized);
  // The terms are the tokens of the normalized query, each with its own compact form.
  for (std::string_view term : tokenSpans(query.normalized))
    query.terms.push_back({std::string(term), compactKey(term)});
  // When tokenSpans finds no token, the whole normalized query becomes the single term, so the
  // filter below always has a term to test.
  if (query.terms.empty()) query.terms.push_back({query.normalized, query.compact});

  std::vector<ScoredEntry> matches;
  for (const PreparedEntry& entry : prepared_) {
    if (entry.entry->hidden && !includeHidden) continue;
    // An empty normalized query lists every visible entry at its base score, marked "default",
    // without any matching.
    if (query.normalized.empty()) {
      matches.push_back({entry.entry, entry.baseScore, "default"});
      continue;
    }
    // Every term must occur in at least one field, in normalized or compact form; different terms
    // may be found in different fields.
    const bool everyTermFound =
        std::all_of(query.terms.begin(), query.terms.end(),
                    [&](const Field& term) { return containsTerm(entry, term); });
    if (!everyTermFound) continue;
    // For example, a base score of 750, an English-title prefix match worth 250 and two terms
    // worth 35 each give 750 + 250 + 70 = 1070.
    const int score = entry.baseScore + matchScore(entry, query) +
                      kTermScore * static_cast<int>(query.terms.size());
    matches.push_back({entry.entry, score, "keyword"});
  }
  // Ties fall back to the heavier group, then the higher priority, then titleZh in byte order.
  std::sort(matches.begin(), matches.end(), [](const ScoredEntry& l, const ScoredEntry& r) {
    if (l.score != r.score) return l.score > r.score;
    const int leftWeight = paletteGroup(l.entry->group).weight;
    const int rightWeight = paletteGroup(r.entry->group).weight;
    if (leftWeight != rightWeight) return leftWeight > rightWeight;
    if (l.entry->priority != r.entry->priority) return l.entry->priority > r.entry->priority;
    return l.entry->titleZh < r.entry->titleZh;
  });

  // total counts every match before the limit, and the query is stored in its normalized form.
  PaletteAnswer answer{query.normalized, language, {}, matches.size()};
  const std::size_t shown =
      std::min(matches.size(), static_cast<std::size_t>(limit > 0 ? limit : kDefaultLimit));
  // The items keep pointers to catalogue entries rather than copies.
  answer.items.assign(matches.begin(), matches.begin() + static_cast<std::ptrdiff_t>(shown));
  return answer;
}

int SlashPalette::matchScore(const PreparedEntry& entry, const Query& query) {
  const std::string_view q = query.normalized;
  const std::string_view cq = query.compact;
  const auto fieldScore = [&](const Field& field, const FieldWeights& weights) {
    // An empty field scores nothing; without this test it would count as containing an empty
    // query.
    if (field.normalized.empty()) return 0;
    // The compact tests are skipped when the query's compact form is empty, because an empty key
    // would match every field.
    if (field.normalized == q || (!cq.empty() && field.compact == cq)) return weights.exact;
    // The kinds are tried as exact, then prefix, then contains, so each field adds at most one
    // weight.
    if (startsWith(field.normalized, q) || (!cq.empty() && startsWith(field.compact, cq)))
      return weights.prefix;
    if (contains(field.normalized, q) || (!cq.empty() && contains(field.compact, cq)))
      return weights.contains;
    return 0;
  };
  int score = 0;
  // ranked[k] pairs with kRankedFieldWeights[k]; both hold six fields in the same order.
  for (std::size_t k = 0; k < entry.ranked.size(); ++k)
    score += fieldScore(entry.ranked[k], kRankedFieldWeights[k]);
  for (const Field& alias : entry.aliases) score += fieldScore(alias, kAliasWeights);
  for (const Field& keyword : entry.keywords) score += fieldScore(keyword, kKeywordWeights);
  return score;
}

// Unlike matchScore, this tests a single term rather than the whole query, and it tests only
// containment.
bool SlashPalette::containsTerm(const PreparedEntry& entry, const Field& term) {
  const auto found = [&](const Field& field) {
    // The compact test is skipped for an empty compact term, which would otherwise be found in
    // every field.
    return contains(field.normalized, term.normalized) ||
           (!term.compact.empty() && contains(field.compact, term.compact));
  };
  return std::any_of(entry.ranked.begin(), entry.ranked.end(), found) ||
         std::any_of(entry.aliases.begin(), entry.aliases.end(), found) ||
         std::any_of(entry.keywords.begin(), entry.keywords.end(), found);
}

std::string toJson(const PaletteAnswer& answer) {
  const PaletteLanguage language = answer.language;
  JsonWriter json;
  json.beginObject()
      .key("query")
      .string(answer.query)
      .key("language")
      .string(languageCode(language))
      .key("groups")
      .beginArray();
  // Every answer lists all groups, not only the groups of the items shown.
  for (const PaletteGroup& group : paletteGroups()) {
    json.beginObject()
        .key("id")
        .string(group.id)
        .key("label")
        .string(inLanguage(language, group.labelEn, group.labelZh))
        .endObject();
  }
  json.endArray().key("settings");
  writeSettings(json, language);
  json.key("items").beginArray();
  // Each item carries both languages plus a title and description chosen by language.
  for (const ScoredEntry& item : answer.items) {
    const PaletteEntry& entry = *item.entry;
    const PaletteGroup& group = paletteGroup(entry.group);
    json.beginObject()
        .key("id")
        .string(entry.id)
        .key("group")
        .string(entry.group)
        .key("groupLabel")
        .string(inLanguage(language, group.labelEn, group.labelZh))
        .key("titleZh")
        .string(entry.titleZh)
        .key("titleEn")
        .string(entry.titleEn)
        .key("descriptionZh")
        .string(entry.descriptionZh)
        .key("descriptionEn")
        .string(entry.descriptionEn)
        .key("title")
        .string(inLanguage(language, entry.titleEn, entry.titleZh))
        .key("description")
        .string(inLanguage(language, entry.descriptionEn, entry.descriptionZh))
        .key("action")
        .string(entry.action)
        .key("icon")
        .string(entry.icon)
        .key("insertText")
        .string(entry.insertText)
        .key("hidden")
        .boolean(entry.hidden)
        .key("score")
        .integer(item.score)
        .key("matchedField")
        .string(item.matchedField)
        .key("aliases")
        .stringArray(paletteList(entry.aliases))
        .key("keywords")
        .stringArray(paletteList(entry.keywords))
        .endObject();
  }
  json.endArray().key("total").integer(static_cast<std::int64_t>(answer.total)).endObject();
  return json.take();
}

std::string paletteSettingsJson(PaletteLanguage language) {
  JsonWriter json;
  writeSettings(json, language);
  return json.take();
}

}  // namespace quillory::engine
