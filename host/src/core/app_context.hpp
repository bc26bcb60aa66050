#pragma once
// Everything the program settles before it opens its window: where the user's files live and the
// checked asset table.

#include "core/asset_table.hpp"
#include "core/outcome.hpp"
#include "core/user_directories.hpp"

namespace quillory {

struct AppContext {
  UserDirectories directories;
  AssetTable assets;
};

// Builds the context on a thread of its own with an 8 MiB stack and waits for it.
Outcome<AppContext> createAppContext(const DirectoryEnvironment& environment, AssetTable assets);

}  // namespace quillory
