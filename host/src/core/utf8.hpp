#pragma once
// UTF-8 checks shared by the commands: paths and names travel as JSON text, which must be valid.

#include <string>
#include <string_view>

namespace quillory {

bool isValidUtf8(std::string_view text);

// Replaces every invalid sequence with U+FFFD, as path texts handed to the page must be UTF-8.
std::string toValidUtf8Lossy(std::string_view text);

// True when the text is empty or holds only Unicode white space.
bool isBlank(std::string_view text);

// The text without leading and trailing Unicode white space.
std::string_view trimWhitespace(std::string_view text);

}  // namespace quillory
