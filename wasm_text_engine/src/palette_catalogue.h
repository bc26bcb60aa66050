// The slash palette's data: its groups and its catalogue of quick commands, in both languages.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace quillory::engine {

struct PaletteGroup {
  std::string_view id;
  int weight;  // part of the base score and the second sort key
  std::string_view labelEn;
  std::string_view labelZh;
};

// The nine groups in the order the palette lists them.
std::span<const PaletteGroup> paletteGroups();

// The group of an id; unknown ids get the "General" group of weight 700.
const PaletteGroup& paletteGroup(std::string_view id);

struct PaletteEntry {
  std::string_view id;
  std::string_view group;
  int priority;
  std::string_view action;
  std::string_view icon;  // icon class list
  std::string_view titleEn;
  std::string_view titleZh;
  std::string_view descriptionEn;
  std::string_view descriptionZh;
  std::string_view insertText;  // inserted when the panel has no handler for the action
  std::string_view aliases;     // joined by "|"; see paletteList
  std::string_view keywords;    // joined by "|"
  bool hidden = false;
};

// The 81 catalogue entries.
std::span<const PaletteEntry> paletteCatalogue();

// The items of a "|"-joined list of the catalogue.
std::vector<std::string_view> paletteList(std::string_view joined);

}  // namespace quillory::engine
