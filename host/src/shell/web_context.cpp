/*
 * Builds the engine's web context for the application. A data manager is made first: its page
 * storage and cache live on disk under the user directories, or it is ephemeral when there is no
 * data directory. The context is then built around that manager and given the cache model, the
 * asset scheme and the automation switch. createWebContext is the one entry point, and
 * createDataManager serves only it.
 */
#include "shell/web_context.hpp"

#include "shell/asset_scheme.hpp"

namespace quillory::shell {
namespace {

WebKitWebsiteDataManager* createDataManager(const UserDirectories& directories) {
  // With no data directory, nothing goes to disk, and page storage lasts only as long as the
  // manager.
  if (!directories.data) return webkit_website_data_manager_new_ephemeral();
  const auto data = *directories.data / "webview";
  // Without a cache directory the cache falls under the data directory, e.g. data /d gives
  // /d/webview for storage and /d/cache/webview for the cache.
  const auto cache =
      (directories.cache ? *directories.cache : *directories.data / "cache") / "webview";
  return webkit_website_data_manager_new("base-data-directory", data.c_str(),
                                         "base-cache-directory", cache.c_str(), nullptr);
}

}  // namespace

WebKitWebContext* createWebContext(const AppContext& app, bool allowAutomation) {
  WebKitWebsiteDataManager* manager = createDataManager(app.directories);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
  // The context keeps the manager it was built with, so releasing this reference leaves the
  // context holding it.
  g_object_unref(manager);
  // One long-lived page whose files come from memory: the engine's page and resource caches
  // would only hold second copies.
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  registerAssetScheme(context, app.assets);
  webkit_web_context_set_automation_allowed(context, allowAutomation);
  return context;
}

}  // namespace quillory::shell
