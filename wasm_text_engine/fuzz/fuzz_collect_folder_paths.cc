/*
 * Passes arbitrary bytes to collectFolderPaths as a listing. It requires the result to hold at
 * least one folder, the first of them empty, and then runs every path helper on each folder so
 * that any crash shows up.
 */
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "paths.h"

using namespace quillory::engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view listing(reinterpret_cast<const char*>(data), size);
  const FolderPaths result = collectFolderPaths(listing);
  // This holds even for an empty listing.
  FUZZ_CHECK(!result.folders.empty() && result.folders.begin()->empty());
  toJson(result);
  for (const std::string& folder : result.folders) {
    normalizePath(folder);
    parentPath(folder);
    basenamePath(folder);
    pathBasename(folder);
    isHiddenCrossSearchFile(folder);
  }
  return 0;
}
