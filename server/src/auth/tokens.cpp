/*
 * Makes random hex tokens and the keyless BLAKE2b digests stored in their place.
 */
#include "auth/tokens.h"

#include <sodium.h>

#include <array>
#include <stdexcept>

namespace quillory::auth {

std::string new_token() {
  // Idempotent and thread-safe; makes sure the random source is ready before its first use.
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
  std::array<unsigned char, 32> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  // Room for 64 hex digits plus the NUL that sodium_bin2hex writes; pop_back then drops that NUL.
  std::string hex(bytes.size() * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), bytes.data(), bytes.size());
  hex.pop_back();
  return hex;
}

std::string token_digest(std::string_view token) {
  std::array<unsigned char, crypto_generichash_BYTES> digest{};
  crypto_generichash(digest.data(), digest.size(),
                     reinterpret_cast<const unsigned char*>(token.data()), token.size(), nullptr,
                     0);
  // The digest is raw bytes that may include zero bytes, so its length is given explicitly rather
  // than read up to a NUL.
  return std::string(reinterpret_cast<const char*>(digest.data()), digest.size());
}

}  // namespace quillory::auth
