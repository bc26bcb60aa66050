#pragma once
// The page's print-settings record as the converters use it. The record comes from a form (its
// numbers are usually the controls' texts) or from a caller's own code, so every value is read
// leniently: a missing or unreadable value takes its default, and one out of range is clamped to
// the nearest value that still gives a usable page.
#include <array>
#include <string>
#include <nlohmann/json.hpp>

namespace quillory::convert {

struct LayoutSettings {
  double title_font_pt = 24;  // the base heading size (H4's)
  double body_font_pt = 12;
  double page_margin_mm = 15;
  double line_height = 1.2;
  double paragraph_spacing_em = 0.5;
  double title_spacing_em = 0.8;
  std::string alignment = "left";  // left, center or right
  std::string title_alignment = "center";
  std::array<double, 6> heading_pt{36, 31.2, 26.4, 24, 21.6, 19.2};  // H1 to H6
};

LayoutSettings layout_settings_of(const nlohmann::json& record);

// The settings as the converters' helper programs read them.
nlohmann::json to_json(const LayoutSettings& settings);

}  // namespace quillory::convert
