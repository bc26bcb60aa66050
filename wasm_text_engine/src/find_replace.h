// Find and replace inside one text, on UTF-8 bytes with ASCII case folding.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "json_writer.h"
#include "text_primitives.h"

namespace quillory::engine {

struct TextMatch {
  ByteRange range;
  std::string_view snippet;  // matchSnippet of the range, pointing into the searched text
};

struct FindResult {
  std::string_view query;  // empty when the query was empty
  std::vector<TextMatch> matches;
};

// Every occurrence of `query` at character boundaries, overlapping ones included.
FindResult findInText(std::string_view text, std::string_view query, bool caseSensitive);
std::string toJson(const FindResult& result);

struct ReplaceResult {
  std::string text;
  std::size_t replaced = 0;
};

// Replaces the occurrences from left to right, skipping any that overlaps one already replaced.
ReplaceResult replaceAllText(std::string_view text, std::string_view query,
                             std::string_view replacement, bool caseSensitive);
std::string toJson(const ReplaceResult& result);

// Writes a list of matches as [{start, end, snippet}, ...].
void writeMatches(JsonWriter& json, const std::vector<TextMatch>& matches);

}  // namespace quillory::engine
