#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

namespace quillory::text {

// The number of code points, or nothing when the bytes are not valid UTF-8 (overlong forms,
// surrogates and values past U+10FFFF count as invalid).
std::optional<std::size_t> count_code_points(std::string_view text);

// The first `count` code points of valid UTF-8 text (all of it when it is shorter), counted as
// SQLite's substr() counts characters.
std::string_view first_code_points(std::string_view text, std::size_t count);

}  // namespace quillory::text
