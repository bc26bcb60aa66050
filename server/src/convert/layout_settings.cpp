/*
 * Turns a loosely typed print-settings record into LayoutSettings, and LayoutSettings back into
 * the JSON the helper programs read. Each number goes through bounded and each alignment through
 * alignment_in, so a value that is missing, unreadable, not finite or not one of the known words
 * keeps its default, and a number out of range is clamped. Heading sizes are derived from the
 * title size unless the record asks for its own sizes.
 */
#include "convert/layout_settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace quillory::convert {
namespace {

// Multipliers of the title size for H1 to H6: with the default title size of 24 they give 36,
// 31.2, 26.4, 24, 21.6 and 19.2, the defaults in LayoutSettings.
constexpr std::array<double, 6> kHeadingFactors{1.5, 1.3, 1.1, 1.0, 0.9, 0.8};

// Takes a JSON number as it is, or a string that from_chars reads to its very end: "12pt" and "
// 12" give nothing, and so does an empty string.
std::optional<double> number_in(const nlohmann::json& record, const char* name) {
  const auto it = record.find(name);
  if (it == record.end()) return std::nullopt;
  if (it->is_number()) return it->get<double>();
  if (!it->is_string()) return std::nullopt;
  const auto& text = it->get_ref<const std::string&>();
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A NaN or infinite value falls back to the default rather than being clamped, since clamp would
// let NaN through; "100" for titleFontSize with range 8 to 72 gives 72.
double bounded(const nlohmann::json& record, const char* name, double fallback, double lowest,
               double highest) {
  const auto value = number_in(record, name);
  if (!value || !std::isfinite(*value)) return fallback;
  return std::clamp(*value, lowest, highest);
}

std::string alignment_in(const nlohmann::json& record, const char* name, const char* fallback) {
  const auto it = record.find(name);
  if (it == record.end() || !it->is_string()) return fallback;
  const auto& value = it->get_ref<const std::string&>();
  return value == "left" || value == "center" || value == "right" ? value : fallback;
}

// Only JSON true or the string "true" set the flag; 1, "yes" or "True" leave it off.
bool flag_in(const nlohmann::json& record, const char* name) {
  const auto it = record.find(name);
  return it != record.end() && (*it == true || *it == "true");
}

}  // namespace

LayoutSettings layout_settings_of(const nlohmann::json& record) {
  LayoutSettings settings;
  // A record that is not an object, such as null, an array or a string, gives every default.
  if (!record.is_object()) return settings;
  settings.title_font_pt = bounded(record, "titleFontSize", 24, 8, 72);
  settings.body_font_pt = bounded(record, "bodyFontSize", 12, 6, 48);
  settings.page_margin_mm = bounded(record, "pageMargin", 15, 5, 50);
  settings.line_height = bounded(record, "lineHeight", 1.2, 1, 3);
  settings.paragraph_spacing_em = bounded(record, "paragraphSpacing", 0.5, 0, 3);
  settings.title_spacing_em = bounded(record, "titleSpacing", 0.8, 0, 3);
  settings.alignment = alignment_in(record, "alignment", "left");
  settings.title_alignment = alignment_in(record, "titleAlignment", "center");
  const bool custom = flag_in(record, "useCustomHeadingSizes");
  static constexpr const char* kHeadingFields[] = {"h1Size", "h2Size", "h3Size",
                                                   "h4Size", "h5Size", "h6Size"};
  // Uses the already bounded title size: titleFontSize "30" gives H1 = 45 when custom sizes are
  // off. With custom sizes on, an unreadable h1Size falls back to that 45, and a readable one is
  // clamped to 1 to 96.
  for (std::size_t level = 0; level < settings.heading_pt.size(); ++level) {
    const double derived = settings.title_font_pt * kHeadingFactors[level];
    settings.heading_pt[level] =
        custom ? bounded(record, kHeadingFields[level], derived, 1, 96) : derived;
  }
  return settings;
}

// The title size itself is not written: the helpers get it only through headingSizes.
nlohmann::json to_json(const LayoutSettings& settings) {
  return {{"bodyFontSize", settings.body_font_pt},
          {"pageMargin", settings.page_margin_mm},
          {"lineHeight", settings.line_height},
          {"paragraphSpacing", settings.paragraph_spacing_em},
          {"titleSpacing", settings.title_spacing_em},
          {"alignment", settings.alignment},
          {"titleAlignment", settings.title_alignment},
          {"headingSizes", settings.heading_pt}};
}

}  // namespace quillory::convert
