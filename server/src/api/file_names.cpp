/*
 * Returns the first problem found in a file name as a message, or nothing when it passes. The
 * checks run in order: empty, then too long, then invalid UTF-8, then control bytes, then dot
 * segments.
 */
#include "api/file_names.h"

#include <algorithm>

#include "text/utf8.h"

namespace quillory::api {
namespace {

bool is_control(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

// Empty segments count too, so "a/" ends on an empty one. "a/../b" is true; "a/.b" is not.
bool has_dot_segment(std::string_view name) {
  std::size_t start = 0;
  while (start <= name.size()) {
    const std::size_t end = std::min(name.find('/', start), name.size());
    const std::string_view segment = name.substr(start, end - start);
    if (segment == "." || segment == "..") return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

std::optional<std::string> file_name_problem(std::string_view name) {
  if (name.empty()) return "File name is empty";
  if (name.size() > kMaxFileNameBytes) {
    return "File name is longer than " + std::to_string(kMaxFileNameBytes) + " bytes";
  }
  if (!text::count_code_points(name)) return "File name is not valid UTF-8";
  if (std::ranges::any_of(name, is_control)) return "File name contains a control character";
  if (has_dot_segment(name)) return "File name contains a \".\" or \"..\" segment";
  return std::nullopt;
}

}  // namespace quillory::api
