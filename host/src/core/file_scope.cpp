#include "core/file_scope.hpp"

#include <algorithm>
#include <string>

namespace quillory {
namespace {

bool isWithin(const std::filesystem::path& candidate, const std::filesystem::path& root) {
  // Component by component, so that a sibling such as "app-old" never passes for "app".
  return std::mismatch(root.begin(), root.end(), candidate.begin(), candidate.end()).first ==
         root.end();
}

}  // namespace

FileScope::FileScope(std::filesystem::path root) : root_(std::move(root)) {}

Outcome<std::filesystem::path> FileScope::absolute(std::string_view requested) const {
  if (requested.empty()) return Failure{"Empty path"};
  if (requested.find('\0') != std::string_view::npos) {
    return Failure{"Path contains a NUL character"};
  }
  const std::filesystem::path path(requested);
  return path.is_absolute() ? path : root_ / path;
}

Outcome<std::filesystem::path> FileScope::confine(std::filesystem::path resolved,
                                                  std::string_view requested) const {
  std::error_code error;
  const auto root = std::filesystem::weakly_canonical(root_, error);
  if (error) return Failure{error.message()};
  if (!isWithin(resolved, root)) {
    return Failure{"Refused: " + std::string(requested) + " is outside the local data directory"};
  }
  return resolved;
}

Outcome<std::filesystem::path> FileScope::resolve(std::string_view requested) const {
  const auto path = absolute(requested);
  if (!path) return path;
  std::error_code error;
  auto resolved = std::filesystem::weakly_canonical(*path, error);
  if (error) return Failure{error.message()};
  return confine(std::move(resolved), requested);
}

Outcome<std::filesystem::path> FileScope::resolveEntry(std::string_view requested) const {
  const auto path = absolute(requested);
  if (!path) return path;
  auto normal = path->lexically_normal();
  while (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
  if (!normal.has_relative_path()) return confine(normal, requested);
  std::error_code error;
  auto folder = std::filesystem::weakly_canonical(normal.parent_path(), error);
  if (error) return Failure{error.message()};
  return confine(folder / normal.filename(), requested);
}

}  // namespace quillory
