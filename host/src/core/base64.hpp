#pragma once
// Standard Base64 (alphabet A-Z a-z 0-9 + /, with "=" padding), strict on decoding.

#include <string>
#include <string_view>

#include "core/outcome.hpp"

namespace quillory {

// Fails with a text naming the offset of the first character that breaks the encoding.
Outcome<std::string> decodeBase64(std::string_view text);

std::string encodeBase64(std::string_view bytes);

}  // namespace quillory
