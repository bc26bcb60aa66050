/*
 * Finds every occurrence of a query with findAllOccurrences and builds a replaced copy of the text
 * from the same ranges; the toJson overloads render both results through JsonWriter. A FindResult
 * holds views into the searched text and into the caller's query, so it must not outlive either.
 */
#include "find_replace.h"

#include "json_writer.h"

namespace quillory::engine {

FindResult findInText(std::string_view text, std::string_view query, bool caseSensitive) {
  FindResult result;
  result.query = query;
  for (const ByteRange& range : findAllOccurrences(text, query, caseSensitive)) {
    result.matches.push_back({range, matchSnippet(text, range)});
  }
  return result;
}

void writeMatches(JsonWriter& json, const std::vector<TextMatch>& matches) {
  json.beginArray();
  for (const TextMatch& match : matches) {
    json.beginObject()
        .key("start")
        .integer(static_cast<std::int64_t>(match.range.start))
        .key("end")
        .integer(static_cast<std::int64_t>(match.range.end))
        .key("snippet")
        .string(match.snippet)
        .endObject();
  }
  json.endArray();
}

std::string toJson(const FindResult& result) {
  JsonWriter json;
  json.beginObject()
      .key("query")
      .string(result.query)
      .key("count")
      .integer(static_cast<std::int64_t>(result.matches.size()))
      .key("matches");
  // The "matches" key leaves the writer expecting a value, so the array that writeMatches opens
  // gets no comma before it.
  writeMatches(json, result.matches);
  json.endObject();
  return json.take();
}

ReplaceResult replaceAllText(std::string_view text, std::string_view query,
                             std::string_view replacement, bool caseSensitive) {
  ReplaceResult result;
  std::size_t copiedUpTo = 0;
  for (const ByteRange& range : findAllOccurrences(text, query, caseSensitive)) {
    // Example: in "aaa" with query "aa" the ranges 0..2 and 1..3 are found; after the first,
    // copiedUpTo is 2, so the second is skipped and the append after the loop adds the final "a",
    // leaving replaced at 1.
    if (range.start < copiedUpTo) continue;
    result.text.append(text.substr(copiedUpTo, range.start - copiedUpTo));
    result.text.append(replacement);
    copiedUpTo = range.end;
    ++result.replaced;
  }
  result.text.append(text.substr(copiedUpTo));
  return result;
}

std::string toJson(const ReplaceResult& result) {
  JsonWriter json;
  json.beginObject()
      .key("text")
      .string(result.text)
      .key("replaced")
      .integer(static_cast<std::int64_t>(result.replaced))
      .endObject();
  return json.take();
}

}  // namespace quillory::engine
