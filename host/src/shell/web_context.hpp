#pragma once
// The web context: where page storage lives, how the engine caches, the asset scheme.

#include "core/app_context.hpp"
#include "shell/compat.hpp"

namespace quillory::shell {

// Page storage (local storage, IndexedDB) persists under the local data directory; without one
// the page runs with ephemeral storage. app must outlive the context.
WebKitWebContext* createWebContext(const AppContext& app, bool allowAutomation);

}  // namespace quillory::shell
