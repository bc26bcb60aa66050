// The line diff written as plainly as possible: the full (n+1)×(m+1) table and its walk back.
// Tests and fuzz targets compare the fast diff with it on small inputs.
#pragma once

#include <string_view>

#include "line_diff.h"

namespace quillory::engine::testing {

LineDiff referenceLineDiff(std::string_view before, std::string_view after);

}  // namespace quillory::engine::testing
