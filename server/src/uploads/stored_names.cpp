/*
 * Builds on-disk names for uploads from libsodium random bytes and checks names that come back
 * against that exact shape. clean_extension is shared by new_stored_name, which appends it to 32
 * hex digits, and by displayable_name, which keeps it when a long name is cut. is_stored_name
 * accepts only the form new_stored_name produces. last_segment limits the extension search to the
 * final path piece, and character_boundary keeps a cut out of the middle of a UTF-8 sequence.
 */
#include "uploads/stored_names.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>

#include "text/utf8.h"

namespace quillory::uploads {
namespace {

// Sixteen random bytes become 32 hexadecimal digits, the exact id length that is_stored_name
// requires.
constexpr std::size_t kIdBytes = 16;

bool is_lower_alphanumeric(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }
bool is_lower_hex(char c) { return (c >= 'a' && c <= 'f') || (c >= '0' && c <= '9'); }

std::string_view last_segment(std::string_view name) {
  const std::size_t slash = name.find_last_of("/\\");
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

// The length of the longest prefix of `text` of at most `bytes` bytes that ends between two
// UTF-8 sequences.
std::size_t character_boundary(std::string_view text, std::size_t bytes) {
  // A byte of the form 10xxxxxx continues a sequence, so the cut moves left until text[bytes]
  // starts one; e.g. "aé" is 61 C3 A9, and with bytes 2 text[2] is A9, so the result is 1. A count
  // at or past the end comes back unchanged.
  while (bytes > 0 && bytes < text.size() &&
         (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) {
    --bytes;
  }
  return bytes;
}

}  // namespace

std::optional<std::string> clean_extension(std::string_view original_name) {
  const std::string_view segment = last_segment(original_name);
  const std::size_t dot = segment.rfind('.');
  // A dot at position 0, as in ".bashrc", means the name has no extension.
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  std::string extension(segment.substr(dot + 1));
  std::ranges::transform(extension, extension.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension.empty() || extension.size() > kMaxExtensionBytes ||
      !std::ranges::all_of(extension, is_lower_alphanumeric)) {
    return std::nullopt;
  }
  return extension;
}

std::string new_stored_name(std::string_view original_name) {
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
  std::array<unsigned char, kIdBytes> id{};
  randombytes_buf(id.data(), id.size());
  // sodium_bin2hex also writes a terminating NUL, so the buffer is one byte longer than the 32
  // digits, and pop_back drops that byte.
  std::string name(kIdBytes * 2 + 1, '\0');
  sodium_bin2hex(name.data(), name.size(), id.data(), id.size());
  name.pop_back();
  if (const auto extension = clean_extension(original_name)) name += "." + *extension;
  return name;
}

bool is_stored_name(std::string_view name) {
  // A name shorter than 32 bytes gives a short id, which fails the size check below.
  const std::string_view id = name.substr(0, std::min(name.size(), kIdBytes * 2));
  if (id.size() != kIdBytes * 2 || !std::ranges::all_of(id, is_lower_hex)) return false;
  const std::string_view rest = name.substr(id.size());
  if (rest.empty()) return true;
  // rest is non-empty here, so substr(1) is in range; rest.front() must be the dot.
  const std::string_view extension = rest.substr(1);
  return rest.front() == '.' && !extension.empty() && extension.size() <= kMaxExtensionBytes &&
         std::ranges::all_of(extension, is_lower_alphanumeric);
}

std::optional<std::string> displayable_name(std::string_view original_name) {
  // A name that count_code_points does not accept gives nothing, before any byte is changed.
  if (!text::count_code_points(original_name)) return std::nullopt;
  std::string name(original_name);
  // Replacing single bytes below 0x20 and 0x7F keeps UTF-8 valid, because every byte of a
  // multi-byte sequence is 0x80 or above.
  std::ranges::replace_if(
      name, [](unsigned char c) { return c < 0x20 || c == 0x7F; }, '_');
  if (name.size() <= kMaxOriginalNameBytes) return name;
  const auto clean = clean_extension(name);
  const std::string extension = clean ? "." + *clean : "";
  // The stem gets the limit less the extension; e.g. a 300-byte name ending ".png" keeps at most
  // 251 bytes before ".png", and fewer if byte 251 falls inside a character.
  const std::size_t keep = character_boundary(name, kMaxOriginalNameBytes - extension.size());
  return name.substr(0, keep) + extension;
}

}  // namespace quillory::uploads
