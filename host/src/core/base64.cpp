/*
 * Wraps libsodium's Base64 routines, always using the original padded variant with + and /.
 */
#include "core/base64.hpp"

#include <sodium.h>

namespace quillory {

Outcome<std::string> decodeBase64(std::string_view text) {
  // Every 4 characters decode to at most 3 bytes, and the extra 3 cover a trailing partial group.
  // For example, 8 characters allow 9 bytes.
  std::string bytes(text.size() / 4 * 3 + 3, '\0');
  std::size_t length = 0;
  const char* end = nullptr;
  const int status =
      sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(),
                        text.size(), nullptr, &length, &end, sodium_base64_VARIANT_ORIGINAL);
  // With end supplied, decoding can stop early at a character it cannot use; requiring end to
  // reach the text's end turns that into a failure.
  if (status != 0 || end != text.data() + text.size()) {
    const auto offset = end == nullptr ? 0 : end - text.data();
    return Failure{"Invalid Base64 text at offset " + std::to_string(offset)};
  }
  bytes.resize(length);
  return bytes;
}

std::string encodeBase64(std::string_view bytes) {
  std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  // sodium_base64_ENCODED_LEN counts the NUL that sodium_bin2base64 writes.
  text.resize(text.size() - 1);  // the terminating NUL
  return text;
}

}  // namespace quillory
