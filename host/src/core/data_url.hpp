#pragma once
// The content argument of the save commands: either text, or a data URL carrying bytes.

#include <string>
#include <string_view>

#include "core/outcome.hpp"

namespace quillory {

// Content beginning with "data:" is a data URL: everything after its first comma is decoded as
// Base64, whatever its header says ("invalid data url" without a comma). Other content is
// returned as it is (its UTF-8 bytes).
Outcome<std::string> decodeDataUrlOrText(std::string_view content);

}  // namespace quillory
