/*
 * Byte-level UTF-8 helpers, used without decoding characters. The byte classifiers feed tokenSpans
 * and compactKey, and isCharBoundary feeds findAllOccurrences and utf8Slice, so no range or view
 * they return cuts a multi-byte character in two. Case folding and trimming touch only ASCII
 * bytes. Lower-cased text therefore keeps its length, and a byte offset found in folded text is
 * also valid in the original. Every returned string_view points into the caller's text and is
 * valid only while that text lives.
 */
#include "text_primitives.h"

#include <algorithm>

namespace quillory::engine {

namespace {

// Context bytes on each side of a match in matchSnippet; widening to character boundaries can make
// the snippet longer than this.
constexpr std::size_t kSnippetContextBytes = 24;

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Non-ASCII bytes are all kept, so a multi-byte character survives whole while ASCII spaces and
// punctuation are removed: " Foo-Bar " becomes "foobar".
bool isKeptByCompactKey(char c) { return isWordByte(c) || isNonAsciiByte(c); }

}  // namespace

bool isAsciiSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isAsciiAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isWordByte(char c) { return isAsciiAlnum(c) || c == '_'; }

bool isNonAsciiByte(char c) { return static_cast<unsigned char>(c) >= 0x80; }

std::string toLowerAscii(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) c = lowerAscii(c);
  return lowered;
}

std::string_view trimAscii(std::string_view text) {
  while (!text.empty() && isAsciiSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isAsciiSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  if (text.empty()) return lines;
  // The number of line feeds plus one is exactly the number of views the loop below pushes, so the
  // vector never reallocates.
  lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  std::size_t start = 0;
  for (;;) {
    const std::size_t feed = text.find('\n', start);
    if (feed == std::string_view::npos) {
      // For "a\n" the first view is "a" and start becomes 2, the text's size, so this pushes the
      // empty final line.
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, feed - start));
    start = feed + 1;
  }
}

std::string normalizeKey(std::string_view text) { return toLowerAscii(trimAscii(text)); }

std::string compactKey(std::string_view text) {
  std::string key = normalizeKey(text);
  std::erase_if(key, [](char c) { return !isKeptByCompactKey(c); });
  return key;
}

std::vector<std::string_view> tokenSpans(std::string_view text) {
  std::vector<std::string_view> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    const char first = text[i];
    // The byte that opens a run picks the predicate that extends it, so a word run stops at the
    // first non-word byte, including non-ASCII ones: "ab中" gives "ab" and "中". A null predicate
    // marks a separator byte.
    bool (*const continues)(char) = isWordByte(first)       ? isWordByte
                                    : isNonAsciiByte(first) ? isNonAsciiByte
                                                            : nullptr;
    if (continues == nullptr) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < text.size() && continues(text[i])) ++i;
    tokens.push_back(text.substr(start, i - start));
  }
  return tokens;
}

std::vector<std::string> tokenizeText(std::string_view text, bool keepCase) {
  std::vector<std::string> tokens;
  for (std::string_view span : tokenSpans(text)) {
    tokens.push_back(keepCase ? std::string(span) : toLowerAscii(span));
  }
  return tokens;
}

bool isCharBoundary(std::string_view text, std::size_t offset) {
  if (offset == 0 || offset >= text.size()) return true;
  // UTF-8 continuation bytes have the bit pattern 10xxxxxx, so masking with 0xC0 leaves exactly
  // 0x80 for them.
  return (static_cast<unsigned char>(text[offset]) & 0xC0) != 0x80;
}

std::vector<ByteRange> findAllOccurrences(std::string_view text, std::string_view needle,
                                          bool caseSensitive) {
  std::vector<ByteRange> found;
  if (needle.empty()) return found;
  std::string foldedText;
  std::string foldedNeedle;
  std::string_view haystack = text;
  // ASCII-only folding keeps every byte at its offset, so positions found in the folded haystack
  // are checked against, and returned for, the original text.
  if (!caseSensitive) {
    foldedText = toLowerAscii(text);
    foldedNeedle = toLowerAscii(needle);
    haystack = foldedText;
    needle = foldedNeedle;
  }
  // Resuming at at + 1 rather than after the match is what yields overlapping matches: "aa" in
  // "aaa" gives [0,2) and [1,3).
  for (std::size_t at = haystack.find(needle); at != std::string_view::npos;
       at = haystack.find(needle, at + 1)) {
    const std::size_t end = at + needle.size();
    // A match that starts or ends inside a multi-byte character is dropped, even though its bytes
    // are equal.
    if (isCharBoundary(text, at) && isCharBoundary(text, end)) found.push_back({at, end});
  }
  return found;
}

std::string_view utf8Slice(std::string_view text, std::size_t from, std::size_t to) {
  // Clamping `to` first and then `from` to `to` guarantees from <= to. isCharBoundary is true at 0
  // and at the text's size, so both widening loops stop.
  to = std::min(to, text.size());
  from = std::min(from, to);
  while (!isCharBoundary(text, from)) --from;
  while (!isCharBoundary(text, to)) ++to;
  return text.substr(from, to - from);
}

std::string_view matchSnippet(std::string_view text, ByteRange match) {
  // This guard prevents unsigned underflow: a match starting at byte 10 gets context from byte 0.
  // The end may run past the text; utf8Slice clamps it.
  const std::size_t from =
      match.start > kSnippetContextBytes ? match.start - kSnippetContextBytes : 0;
  return utf8Slice(text, from, match.end + kSnippetContextBytes);
}

}  // namespace quillory::engine
