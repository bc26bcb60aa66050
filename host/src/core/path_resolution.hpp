#pragma once
// Paths as the system will reach them: made absolute, with ".." and symbolic links resolved,
// so that a decision taken on a path holds for what the path names.

#include <filesystem>

#include "core/outcome.hpp"

namespace quillory {

// path (absolute) with every symbolic link in it followed, the final one included, also when
// it dangles (a write through such a link lands where it points).
Outcome<std::filesystem::path> resolveAllLinks(const std::filesystem::path& path);

// path (absolute) naming a directory entry itself: the folders are resolved but a final symbolic
// link is kept, so that removing or renaming acts on the link and not on its target.
Outcome<std::filesystem::path> resolveFolders(const std::filesystem::path& path);

// True when candidate is folder or lies below it, compared component by component so that a
// sibling such as "app-old" never passes for "app". Both must be resolved alike.
bool isWithinFolder(const std::filesystem::path& candidate, const std::filesystem::path& folder);

}  // namespace quillory
