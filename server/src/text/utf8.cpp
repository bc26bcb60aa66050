/*
 * Checks and measures UTF-8 byte strings. sequence_length decodes one sequence from its lead byte
 * and continuation bytes and rejects malformed ones, and count_code_points walks the text one
 * sequence at a time with it. first_code_points does not validate: it cuts the text by counting
 * the bytes that are not continuation bytes.
 */
#include "text/utf8.h"

namespace quillory::text {
namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the sequence starting at `at`, or 0 when it is malformed.
std::size_t sequence_length(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 0;
  char32_t value = 0;
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    value = lead & 0x07;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto byte = static_cast<unsigned char>(text[at + k]);
    if (!is_continuation(byte)) return 0;
    value = (value << 6) | (byte & 0x3F);
  }
  // Indexed by sequence length, this gives the smallest value each length may encode; C0 80
  // decodes to 0, which is below 0x80, so the overlong form is rejected.
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return 0;
  }
  return length;
}

}  // namespace

std::optional<std::size_t> count_code_points(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); ++count) {
    const std::size_t length = sequence_length(text, at);
    if (length == 0) return std::nullopt;
    at += length;
  }
  return count;
}

std::string_view first_code_points(std::string_view text, std::size_t count) {
  std::size_t end = 0;
  for (std::size_t seen = 0; end < text.size(); ++end) {
    // The loop stops at the lead byte of code point count + 1. For "aé" (61 C3 A9) with count 1,
    // the lead byte at 0 raises seen to 1, and the lead byte at 1 matches, so end is 1 and "a" is
    // returned.
    if (!is_continuation(static_cast<unsigned char>(text[end])) && seen++ == count) break;
  }
  return text.substr(0, end);
}

}  // namespace quillory::text
