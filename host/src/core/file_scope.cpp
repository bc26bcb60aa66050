/*
 * Decides which paths page script may reach. A request is made absolute against the root, its
 * symbolic links are resolved, and the result must lie below the canonical root or be covered by a
 * grant. resolve follows every link, while resolveEntry resolves only the parent folder so that a
 * final link stays. Both end in confine, which returns the resolved path that callers then use in
 * place of the request.
 */
#include "core/file_scope.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "core/file_grants.hpp"

namespace quillory {

bool isWithinFolder(const std::filesystem::path& candidate, const std::filesystem::path& folder) {
  // mismatch walks folder's components against candidate's, and only a full match of folder
  // reaches folder.end(); for folder /a/app, candidate /a/app-old/x differs at the third
  // component.
  return std::mismatch(folder.begin(), folder.end(), candidate.begin(), candidate.end()).first ==
         folder.end();
}

// weakly_canonical leaves a dangling link (and whatever follows it) as written, so such links
// are followed here until none is left.
Outcome<std::filesystem::path> resolveAllLinks(const std::filesystem::path& start) {
  auto path = start;
  constexpr int kMaximumLinks = 40;
  // Each round redirects through at most one link, so a loop that is still redirecting after
  // kMaximumLinks + 1 rounds ends in the failure below.
  for (int followed = 0; followed <= kMaximumLinks; ++followed) {
    std::error_code error;
    const auto resolved = std::filesystem::weakly_canonical(path, error);
    if (error) return Failure{error.message()};
    std::filesystem::path prefix;
    std::optional<std::filesystem::path> redirected;
    for (auto component = resolved.begin(); component != resolved.end(); ++component) {
      prefix /= *component;
      // The first link in the path is followed: a relative target is taken from the link's folder,
      // the components after the link are appended, and the whole path is resolved again.
      if (!std::filesystem::is_symlink(std::filesystem::symlink_status(prefix, error))) continue;
      const auto target = std::filesystem::read_symlink(prefix, error);
      if (error) return Failure{error.message()};
      redirected = target.is_absolute() ? target : prefix.parent_path() / target;
      for (++component; component != resolved.end(); ++component) *redirected /= *component;
      break;
    }
    if (!redirected) return resolved;
    path = *redirected;
  }
  return Failure{"Too many levels of symbolic links"};
}

FileScope::FileScope(std::filesystem::path root, const FileGrants* grants)
    : root_(std::move(root)), grants_(grants) {}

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
  // The root is canonicalised on each call so that it has the same form as the resolved path it is
  // compared with.
  const auto root = std::filesystem::weakly_canonical(root_, error);
  if (error) return Failure{error.message()};
  if (isWithinFolder(resolved, root)) return resolved;
  if (grants_ != nullptr && grants_->check(resolved.native())) return resolved;
  return Failure{"Refused: " + std::string(requested) + " was not chosen by the user"};
}

Outcome<std::filesystem::path> FileScope::resolve(std::string_view requested) const {
  const auto path = absolute(requested);
  if (!path) return path;
  auto resolved = resolveAllLinks(*path);
  if (!resolved) return resolved;
  return confine(std::move(resolved).value(), requested);
}

Outcome<std::filesystem::path> FileScope::resolveEntry(std::string_view requested) const {
  const auto path = absolute(requested);
  if (!path) return path;
  // lexically_normal removes "." and "..", and the loop strips the empty component a final slash
  // leaves, so "/a/b/" keeps b as the entry; a bare root is confined as it is.
  auto normal = path->lexically_normal();
  while (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
  if (!normal.has_relative_path()) return confine(normal, requested);
  const auto folder = resolveAllLinks(normal.parent_path());
  if (!folder) return folder;
  return confine(*folder / normal.filename(), requested);
}

}  // namespace quillory
