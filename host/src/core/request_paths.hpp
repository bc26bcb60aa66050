#pragma once
// Paths as page script names them: plain paths or file:// URLs, used as given.

#include <optional>
#include <string>
#include <string_view>

#include "core/outcome.hpp"

namespace quillory {

// Removes every leading "file://" (nothing else is decoded; a relative rest stays relative).
// Fails with "Empty path" for a blank path, and refuses a NUL character, which the system
// would silently cut the path at.
Outcome<std::string> normalizeRequestedPath(std::string_view filePath);

// The final component of path: trailing slashes and "." components are ignored; there is none
// for "/", for "." or when the path ends in "..". Nothing either when it is not valid UTF-8.
std::optional<std::string> finalComponentName(std::string_view path);

}  // namespace quillory
