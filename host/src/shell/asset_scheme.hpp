#pragma once
// Serves the asset table to the web view under quillory://localhost/, registered secure and
// CORS-enabled so that module scripts, fetch, dynamic import() and WebAssembly load, and so that
// the page keeps its local storage and IndexedDB. Decompression runs on a worker thread.

#include "core/asset_table.hpp"
#include "shell/compat.hpp"

namespace quillory::shell {

// The table must outlive the context.
void registerAssetScheme(WebKitWebContext* context, const AssetTable& assets);

}  // namespace quillory::shell
