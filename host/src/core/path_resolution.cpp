/*
 * Resolves paths so that checks made on them hold for what they name. resolveAllLinks repeats
 * weakly_canonical and follows the first link it finds until none is left; resolveFolders applies
 * that to the parent only; and isWithinFolder compares such results component by component.
 */
#include "core/path_resolution.hpp"

#include <algorithm>
#include <optional>

namespace quillory {

bool isWithinFolder(const std::filesystem::path& candidate, const std::filesystem::path& folder) {
  // mismatch walks both paths in step and passes only when every folder component matched: /a/app
  // against /a/app/x reaches folder.end(), while /a/app-old differs at its last component.
  return std::mismatch(folder.begin(), folder.end(), candidate.begin(), candidate.end()).first ==
         folder.end();
}

// weakly_canonical leaves a dangling link (and whatever follows it) as written, so such links
// are followed here until none is left.
Outcome<std::filesystem::path> resolveAllLinks(const std::filesystem::path& start) {
  auto path = start;
  constexpr int kMaximumLinks = 40;
  for (int followed = 0; followed <= kMaximumLinks; ++followed) {
    std::error_code error;
    const auto resolved = std::filesystem::weakly_canonical(path, error);
    if (error) return Failure{error.message()};
    std::filesystem::path prefix;
    std::optional<std::filesystem::path> redirected;
    for (auto component = resolved.begin(); component != resolved.end(); ++component) {
      prefix /= *component;
      if (!std::filesystem::is_symlink(std::filesystem::symlink_status(prefix, error))) continue;
      const auto target = std::filesystem::read_symlink(prefix, error);
      if (error) return Failure{error.message()};
      // A relative target is read from the link's folder, and the components after the link are
      // appended so the next pass resolves the whole path again.
      redirected = target.is_absolute() ? target : prefix.parent_path() / target;
      for (++component; component != resolved.end(); ++component) *redirected /= *component;
      break;
    }
    if (!redirected) return resolved;
    path = *redirected;
  }
  return Failure{"Too many levels of symbolic links"};
}

Outcome<std::filesystem::path> resolveFolders(const std::filesystem::path& path) {
  auto normal = path.lexically_normal();
  while (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
  // A root such as "/" has no entry of its own and is returned as it is.
  if (!normal.has_relative_path()) return normal;
  auto folder = resolveAllLinks(normal.parent_path());
  if (!folder) return folder;
  return std::move(folder).value() / normal.filename();
}

}  // namespace quillory
