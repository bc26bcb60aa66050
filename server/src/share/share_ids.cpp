/*
 * Creates and checks share ids. A new id is 16 bytes from libsodium's random source, encoded as
 * URL-safe base64 without padding. A candidate id is accepted only if it is exactly 22 characters,
 * each a letter, digit, '-' or '_'.
 */
#include "share/share_ids.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace quillory::share {
namespace {

constexpr std::size_t kIdBytes = 16;
constexpr std::size_t kIdLength = 22;

bool is_url_safe(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_';
}

}  // namespace

// sodium_init is called on every id; a repeat call does not return a negative value, so only a
// real initialisation failure throws.
std::string new_share_id() {
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
  std::array<unsigned char, kIdBytes> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  constexpr int kVariant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
  // ENCODED_LEN counts the terminating NUL, so this buffer holds 23 characters for 16 bytes: 22
  // base64 characters (ceil(128 / 6)) plus the NUL.
  std::string id(sodium_base64_ENCODED_LEN(kIdBytes, kVariant), '\0');
  sodium_bin2base64(id.data(), id.size(), bytes.data(), bytes.size(), kVariant);
  // Cuts off the NUL, leaving the 22 characters that is_share_id expects.
  id.resize(kIdLength);
  return id;
}

bool is_share_id(std::string_view text) {
  return text.size() == kIdLength && std::ranges::all_of(text, is_url_safe);
}

}  // namespace quillory::share
