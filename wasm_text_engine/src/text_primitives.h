// Byte-level text primitives shared by every engine operation. All of them work on UTF-8 bytes
// without decoding; only ASCII letters are ever case-folded.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillory::engine {

// A half-open byte range [start, end) into a text.
struct ByteRange {
  std::size_t start = 0;
  std::size_t end = 0;
  friend bool operator==(const ByteRange&, const ByteRange&) = default;
};

bool isAsciiSpace(char c);
bool isAsciiAlnum(char c);
// True for ASCII letters, digits and the underscore: the bytes that form word tokens.
bool isWordByte(char c);
bool isNonAsciiByte(char c);

std::string toLowerAscii(std::string_view text);
std::string_view trimAscii(std::string_view text);

// Splits at line feed bytes; a carriage return stays part of its line. A text ending with a line
// feed has a final empty line; the empty text has no lines. The views point into `text`.
std::vector<std::string_view> splitLines(std::string_view text);

// Lower-cases ASCII letters, then trims ASCII white space at both ends.
std::string normalizeKey(std::string_view text);

// normalizeKey, then keeps only ASCII letters, digits, underscore and bytes of 0x80 and above, so
// spaces and punctuation do not keep two spellings apart.
std::string compactKey(std::string_view text);

// Word tokens (runs of ASCII letters, digits and underscore) and non-ASCII runs (so a Chinese
// phrase without spaces is one token), in order and with repetitions, as views into `text`.
// Every other byte separates tokens.
std::vector<std::string_view> tokenSpans(std::string_view text);

// tokenSpans, lower-cased unless `keepCase`.
std::vector<std::string> tokenizeText(std::string_view text, bool keepCase);

// True at the text's ends and at every byte that is not a UTF-8 continuation byte.
bool isCharBoundary(std::string_view text, std::size_t offset);

// Every occurrence of `needle` whose both ends fall on character boundaries, overlapping ones
// included, in order. Unless `caseSensitive`, ASCII letters are compared case-folded. An empty
// needle has no occurrences.
std::vector<ByteRange> findAllOccurrences(std::string_view text, std::string_view needle,
                                          bool caseSensitive);

// The bytes from `from` to `to`, both clamped to the text and widened to whole characters.
std::string_view utf8Slice(std::string_view text, std::size_t from, std::size_t to);

// The text around a match: 24 bytes of context on each side, widened to whole characters.
std::string_view matchSnippet(std::string_view text, ByteRange match);

}  // namespace quillory::engine
