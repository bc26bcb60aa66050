/*
 * Returns the final component of name when there is one and it is not blank; otherwise it builds a
 * name from the clock.
 */
#include "core/file_names.hpp"

#include <algorithm>

#include "core/request_paths.hpp"
#include "core/utf8.hpp"

namespace quillory {

std::string sanitizeFileName(std::string_view name, std::int64_t nowMs) {
  if (auto component = finalComponentName(name); component && !isBlank(*component)) {
    return *component;
  }
  return "local-" + std::to_string(std::max<std::int64_t>(nowMs, 0)) + ".md";
}

}  // namespace quillory
