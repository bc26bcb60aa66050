#pragma once
// What page script may touch through the file-access plug-in: the local data directory and
// everything below it, and what the user chose (see FileGrants). Every path is resolved before it
// is checked, so ".." and symbolic links cannot lead outside, and the resolved path is what the
// caller then uses. Relative paths are taken from the root.

#include <filesystem>
#include <string_view>

#include "core/outcome.hpp"

namespace quillory {

class FileGrants;

// path made absolute with every symbolic link in it followed, the final one included, also when
// it dangles (a write through such a link lands where it points).
Outcome<std::filesystem::path> resolveAllLinks(const std::filesystem::path& path);

// True when candidate is folder or lies below it, compared component by component so that a
// sibling such as "app-old" never passes for "app". Both must be resolved alike.
bool isWithinFolder(const std::filesystem::path& candidate, const std::filesystem::path& folder);

class FileScope {
 public:
  // Without grants only the root is open; grants must outlive the scope.
  explicit FileScope(std::filesystem::path root, const FileGrants* grants = nullptr);

  // For operations on what a path names (reading, writing, listing, testing existence):
  // every symbolic link is followed, the final one included.
  Outcome<std::filesystem::path> resolve(std::string_view requested) const;

  // For operations on the directory entry itself (removing, renaming): the folders are resolved
  // but a final symbolic link is kept, so the link and not its target is acted on.
  Outcome<std::filesystem::path> resolveEntry(std::string_view requested) const;

 private:
  Outcome<std::filesystem::path> absolute(std::string_view requested) const;
  Outcome<std::filesystem::path> confine(std::filesystem::path resolved,
                                         std::string_view requested) const;

  std::filesystem::path root_;
  const FileGrants* grants_;
};

}  // namespace quillory
