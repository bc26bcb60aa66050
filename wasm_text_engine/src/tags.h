// Tags of a note: the front matter's tags field and the hashtags of the whole text.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace quillory::engine {

// Trims; drops leading double quotes, "#", single quotes and "-"; drops trailing commas, full
// stops, semicolons, quotes and "]"; trims again; lower-cases ASCII letters.
std::string normalizeTag(std::string_view raw);

struct TagSet {
  std::set<std::string> tags;  // distinct, in byte order
};

TagSet extractTags(std::string_view text);
std::string toJson(const TagSet& tagSet);

}  // namespace quillory::engine
