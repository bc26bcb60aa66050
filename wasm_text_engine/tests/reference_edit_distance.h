// Levenshtein distance by the textbook two-row table, the reference for the bit-parallel one.
#pragma once

#include <cstddef>
#include <string_view>

namespace quillory::engine::testing {

std::size_t referenceEditDistance(std::string_view a, std::string_view b);

}  // namespace quillory::engine::testing
