#include "core/request_paths.hpp"

#include <vector>

#include "core/utf8.hpp"

namespace quillory {

Outcome<std::string> normalizeRequestedPath(std::string_view filePath) {
  if (isBlank(filePath)) return Failure{"Empty path"};
  constexpr std::string_view kFileUrlPrefix = "file://";
  while (filePath.starts_with(kFileUrlPrefix)) filePath.remove_prefix(kFileUrlPrefix.size());
  if (filePath.find('\0') != std::string_view::npos) {
    return Failure{"Path contains a NUL character"};
  }
  return std::string(filePath);
}

std::optional<std::string> finalComponentName(std::string_view path) {
  std::string_view last;
  bool sawCurrentDirectoryOnly = false;
  std::size_t start = 0;
  // start may reach size() so the piece after a final slash is also read. For "a/b/" the pieces
  // are a, b and "", and the empty one is skipped, leaving b.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const auto component = path.substr(start, end - start);
    // A "." is skipped except at the very start, where it stands for the current directory.
    if (component == "." && start == 0) {
      sawCurrentDirectoryOnly = true;
    } else if (!component.empty() && component != ".") {
      last = component;
      sawCurrentDirectoryOnly = false;
    }
    start = end + 1;
  }
  if (last.empty() || sawCurrentDirectoryOnly || last == ".." || !isValidUtf8(last)) {
    return std::nullopt;
  }
  return std::string(last);
}

}  // namespace quillory
