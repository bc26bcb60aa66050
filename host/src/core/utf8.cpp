/*
 * Everything here rests on decodeFirst, which reads one strictly well-formed UTF-8 sequence from
 * the front of a view. isValidUtf8 steps over whole sequences; toValidUtf8Lossy copies them and
 * replaces one byte at a time where decoding fails; trimWhitespace decodes from both ends and
 * stops at the first character that is not white space or does not decode.
 */
#include "core/utf8.hpp"

#include <cstdint>
#include <optional>

namespace quillory {
namespace {

struct DecodedCodePoint {
  char32_t value;
  std::size_t length;
};

// Decodes the sequence at the start of text, or nothing when it is not well-formed UTF-8
// (overlong forms, surrogates and values beyond U+10FFFF included).
std::optional<DecodedCodePoint> decodeFirst(std::string_view text) {
  // Callers pass a non-empty view; text[0] is read unchecked.
  const auto lead = static_cast<std::uint8_t>(text[0]);
  if (lead < 0x80) return DecodedCodePoint{lead, 1};
  std::size_t length = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    // The lead byte's high bits fix the length and its low bits start the value. minimum is the
    // smallest value that needs that length, so C0 80, an overlong zero, decodes to 0 and is
    // refused below.
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  } else {
    return std::nullopt;
  }
  if (text.size() < length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<std::uint8_t>(text[i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    value = (value << 6) | (next & 0x3F);
  }
  // Example: E2 80 A8 builds 2, then 0x80, then 0x2028 and is accepted, while ED A0 80 builds
  // 0xD800, a surrogate, and is refused.
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return std::nullopt;
  }
  return DecodedCodePoint{value, length};
}

bool isWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

}  // namespace

bool isValidUtf8(std::string_view text) {
  while (!text.empty()) {
    const auto decoded = decodeFirst(text);
    if (!decoded) return false;
    text.remove_prefix(decoded->length);
  }
  return true;
}

std::string toValidUtf8Lossy(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  while (!text.empty()) {
    if (const auto decoded = decodeFirst(text)) {
      result.append(text.substr(0, decoded->length));
      text.remove_prefix(decoded->length);
    } else {
      // Only the offending byte is dropped, so the bytes after it are decoded again: "\xFFa"
      // becomes U+FFFD followed by a.
      result.append("\xEF\xBF\xBD");
      text.remove_prefix(1);
    }
  }
  return result;
}

std::string_view trimWhitespace(std::string_view text) {
  while (!text.empty()) {
    const auto decoded = decodeFirst(text);
    if (!decoded || !isWhiteSpace(decoded->value)) break;
    text.remove_prefix(decoded->length);
  }
  // Walk back to the start of the last code point; white space never ends in a lead byte.
  while (!text.empty()) {
    std::size_t start = text.size() - 1;
    while (start > 0 && (static_cast<std::uint8_t>(text[start]) & 0xC0) == 0x80) --start;
    const auto decoded = decodeFirst(text.substr(start));
    if (!decoded || !isWhiteSpace(decoded->value)) break;
    text.remove_suffix(text.size() - start);
  }
  return text;
}

bool isBlank(std::string_view text) { return trimWhitespace(text).empty(); }

}  // namespace quillory
