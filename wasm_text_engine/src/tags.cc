/*
 * Collects a document's tags into one sorted set from two sources: a "---" front-matter block at
 * the very start, and #hashtags anywhere in the text, front matter included. Both sources pass
 * through normalizeTag, so the same tag from either source appears once.
 */
#include "tags.h"

#include "json_writer.h"
#include "text_primitives.h"

namespace quillory::engine {

namespace {

// Non-ASCII bytes count as tag bytes, so a hashtag runs on through UTF-8 multibyte characters.
bool isHashtagByte(char c) { return isAsciiAlnum(c) || c == '-' || c == '_' || isNonAsciiByte(c); }

void addTag(std::set<std::string>& tags, std::string_view raw, std::size_t minimumBytes) {
  std::string tag = normalizeTag(raw);
  // The minimum length is checked after normalization, so a tag that normalizes to empty is never
  // added.
  if (tag.size() >= minimumBytes) tags.insert(std::move(tag));
}

// The block between the first line "---" and the next line feed followed by "---".
std::string_view frontMatter(std::string_view text) {
  std::size_t firstLineEnd;
  if (text.starts_with("---\n")) {
    firstLineEnd = 3;
  } else if (text.starts_with("---\r\n")) {
    firstLineEnd = 4;
  } else {
    return {};
  }
  const std::size_t closing = text.find("\n---", firstLineEnd);
  // An empty block such as "---\n---" is rejected. For example, "---\ntags: a\n---" gives
  // firstLineEnd 3 and closing 11, so the block is substr(4, 7) = "tags: a".
  if (closing == std::string_view::npos || closing == firstLineEnd) return {};
  return text.substr(firstLineEnd + 1, closing - firstLineEnd - 1);
}

void addFrontMatterTags(std::set<std::string>& tags, std::string_view block) {
  bool inList = false;
  for (std::string_view rawLine : splitLines(block)) {
    const std::string_view line = trimAscii(rawLine);
    // After a "tags:" line with no value, lines starting with "-" are list items. The first line
    // that does not start with "-" ends the list and is then checked as an ordinary line.
    if (inList) {
      if (line.starts_with('-')) {
        addTag(tags, line.substr(1), 1);
        continue;
      }
      inList = false;
    }
    // Only the first five bytes are compared, case-insensitively, so "Tags:" matches but "tag:"
    // does not.
    if (!toLowerAscii(line.substr(0, 5)).starts_with("tags:")) continue;
    std::string_view value = trimAscii(line.substr(line.find(':') + 1));
    if (value.empty()) {
      inList = true;
      continue;
    }
    // Surrounding brackets are stripped before splitting on commas; for example, "[a, B]" gives
    // "a" and "b".
    if (value.size() >= 2 && value.front() == '[' && value.back() == ']') {
      value = value.substr(1, value.size() - 2);
    }
    for (std::size_t start = 0;;) {
      const std::size_t comma = value.find(',', start);
      // For the last piece, comma is npos, so the length wraps around and substr takes the rest of
      // the value.
      addTag(tags, value.substr(start, comma - start), 1);
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
  }
}

void addHashtags(std::set<std::string>& tags, std::string_view text) {
  for (std::size_t hash = text.find('#'); hash != std::string_view::npos;
       hash = text.find('#', hash + 1)) {
    // A "#" right after a tag byte is skipped, so "issue#3" or "C#" yields no tag.
    if (hash > 0 && isHashtagByte(text[hash - 1])) continue;
    std::size_t end = hash + 1;
    while (end < text.size() && isHashtagByte(text[end])) ++end;
    // A hashtag needs at least two bytes after normalization, so "#a" is ignored, while front
    // matter accepts a single byte.
    if (end > hash + 1) addTag(tags, text.substr(hash + 1, end - hash - 1), 2);
  }
}

}  // namespace

std::string normalizeTag(std::string_view raw) {
  std::string_view tag = trimAscii(raw);
  // Leading quotes, "#" and "-" and trailing ",.;" quotes and "]" are stripped, then the result is
  // trimmed and lower-cased. For example, ` "#Plan", ` becomes "plan".
  while (!tag.empty() && std::string_view("\"#'-").find(tag.front()) != std::string_view::npos) {
    tag.remove_prefix(1);
  }
  while (!tag.empty() && std::string_view(",.;\"']").find(tag.back()) != std::string_view::npos) {
    tag.remove_suffix(1);
  }
  return toLowerAscii(trimAscii(tag));
}

TagSet extractTags(std::string_view text) {
  TagSet result;
  addFrontMatterTags(result.tags, frontMatter(text));
  addHashtags(result.tags, text);
  return result;
}

std::string toJson(const TagSet& tagSet) {
  JsonWriter json;
  json.beginObject().key("tags").beginArray();
  for (const std::string& tag : tagSet.tags) json.string(tag);
  json.endArray().key("count").integer(static_cast<std::int64_t>(tagSet.tags.size())).endObject();
  return json.take();
}

}  // namespace quillory::engine
