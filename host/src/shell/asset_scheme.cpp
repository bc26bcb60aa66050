/*
 * Serves the application's assets over the custom scheme. Each request for the expected host
 * becomes an AssetJob that a worker thread looks up and reads. The completion callback, on the
 * context that made the task, wraps the result in a response carrying the content type, the length
 * and, for pages, the content policy. Other hosts and unknown paths get an empty 404, and read
 * failures finish the request with the error.
 */
#include "shell/asset_scheme.hpp"

#include <memory>
#include <optional>
#include <string>

#include "core/app_identity.hpp"
#include "core/content_policy.hpp"
#include "core/mime_types.hpp"

namespace quillory::shell {
namespace {

// What the scheme serves: the table, and the page's policy read from it once.
struct SchemeSource {
  const AssetTable* assets;
  // Computed once at registration; when it is empty, no policy header is sent.
  std::optional<std::string> contentPolicy;
};

struct AssetJob {
  const SchemeSource* source;
  // Owned by the GTask and deleted with it; source is only borrowed.
  std::string requestPath;
};

struct ServedAsset {
  std::string bytes;
  std::string mimeType;
};

// The request path with percent escapes decoded; the raw path when it does not decode.
std::string decodedPath(const char* rawPath) {
  if (rawPath == nullptr) return "/";
  // g_uri_unescape_string returns NULL for a malformed escape or an escaped NUL, and the raw path
  // is then looked up as written.
  char* decoded = g_uri_unescape_string(rawPath, nullptr);
  if (decoded == nullptr) return rawPath;
  std::string path(decoded);
  g_free(decoded);
  return path;
}

bool isApplicationHost(WebKitURISchemeRequest* request) {
  GUri* uri = g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_NONE, nullptr);
  if (uri == nullptr) return false;
  const char* host = g_uri_get_host(uri);
  // Only localhost, in any case, is accepted; a URI that does not parse counts as foreign.
  const bool matches = host != nullptr && g_ascii_strcasecmp(host, "localhost") == 0;
  g_uri_unref(uri);
  return matches;
}

// Runs on a worker thread and touches only the job and the table, never the request. A NULL result
// means not found, as distinct from an error.
void serve_asset_thread_cb(GTask* task, gpointer, gpointer data, GCancellable*) {
  const auto& job = *static_cast<AssetJob*>(data);
  const auto& assets = *job.source->assets;
  const auto* entry = assets.resolve(job.requestPath);
  if (entry == nullptr) {
    g_task_return_pointer(task, nullptr, nullptr);
    return;
  }
  auto contents = assets.contents(*entry);
  if (!contents) {
    g_task_return_new_error(task, G_IO_ERROR, G_IO_ERROR_FAILED, "%s", contents.error().c_str());
    return;
  }
  auto mimeType = mimeTypeFor(entry->path, *contents);
  g_task_return_pointer(task, new ServedAsset{std::move(contents).value(), std::move(mimeType)},
                        [](gpointer asset) { delete static_cast<ServedAsset*>(asset); });
}

// The content type also goes into the headers, where fetch() and WebAssembly's streaming
// compilation look for it; an HTML page gets the page's policy there too.
void finishWithResponse(WebKitURISchemeRequest* request, GInputStream* body, gssize size,
                        guint status, const char* reason, const char* mimeType,
                        const std::optional<std::string>& contentPolicy = std::nullopt) {
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(body, size);
  webkit_uri_scheme_response_set_status(response, status, reason);
  webkit_uri_scheme_response_set_content_type(response, mimeType);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(headers, "Content-Type", mimeType);
  if (contentPolicy && carriesContentPolicy(mimeType)) {
    soup_message_headers_replace(headers, "Content-Security-Policy", contentPolicy->c_str());
  }
  soup_message_headers_set_content_length(headers, size);
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
}

void finishNotFound(WebKitURISchemeRequest* request) {
  GInputStream* empty = g_memory_input_stream_new();
  finishWithResponse(request, empty, 0, 404, "Not Found", "text/plain");
  g_object_unref(empty);
}

void on_asset_served_cb(GObject*, GAsyncResult* result, gpointer data) {
  auto* request = static_cast<WebKitURISchemeRequest*>(data);
  const auto& job = *static_cast<AssetJob*>(g_task_get_task_data(G_TASK(result)));
  GError* error = nullptr;
  // Propagating hands the asset to the unique_ptr, so it is deleted on every branch below.
  const std::unique_ptr<ServedAsset> asset(
      static_cast<ServedAsset*>(g_task_propagate_pointer(G_TASK(result), &error)));
  if (error != nullptr) {
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
  } else if (!asset) {
    finishNotFound(request);
  } else {
    const auto size = static_cast<gssize>(asset->bytes.size());
    // The bytes move to the heap so the GBytes can own them without a copy; its free function
    // deletes the string once the stream lets go of it.
    auto* kept = new std::string(std::move(asset->bytes));
    GBytes* bytes = g_bytes_new_with_free_func(
        kept->data(), kept->size(), [](gpointer s) { delete static_cast<std::string*>(s); }, kept);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    finishWithResponse(request, stream, size, 200, "OK", asset->mimeType.c_str(),
                       job.source->contentPolicy);
    g_object_unref(stream);
    g_bytes_unref(bytes);
  }
  // Balances the reference taken in on_asset_request_cb, which kept the request alive while the
  // worker ran.
  g_object_unref(request);
}

void on_asset_request_cb(WebKitURISchemeRequest* request, gpointer data) {
  if (!isApplicationHost(request)) {
    finishNotFound(request);
    return;
  }
  auto* job = new AssetJob{static_cast<const SchemeSource*>(data),
                           decodedPath(webkit_uri_scheme_request_get_path(request))};
  // The request is referenced for the callback. The running task keeps its own reference, so the
  // local one is dropped at once.
  GTask* task = g_task_new(nullptr, nullptr, on_asset_served_cb, g_object_ref(request));
  g_task_set_task_data(task, job, [](gpointer j) { delete static_cast<AssetJob*>(j); });
  g_task_run_in_thread(task, serve_asset_thread_cb);
  g_object_unref(task);
}

}  // namespace

void registerAssetScheme(WebKitWebContext* context, const AssetTable& assets) {
  const std::string scheme(identity::kAssetScheme);
  // Freed by the destroy notify given with the registration; the AssetTable it points to must
  // outlive it.
  auto* source = new SchemeSource{&assets, contentSecurityPolicy(assets)};
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), on_asset_request_cb, source,
                                         [](gpointer s) { delete static_cast<SchemeSource*>(s); });
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  // The scheme is treated like https for security checks and accepts CORS requests, so fetch() can
  // reach its assets.
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace quillory::shell
