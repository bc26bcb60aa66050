#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

namespace quillory::text {

// The number of code points, or nothing when the bytes are not valid UTF-8 (overlong forms,
// surrogates and values past U+10FFFF count as invalid).
std::optional<std::size_t> count_code_points(std::string_view text);

}  // namespace quillory::text
