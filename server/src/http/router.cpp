/*
 * Dispatches a request. Paths under the API prefix go to the handler registered for their trimmed
 * path and method. Other paths go to the version file, then the first matching download prefix,
 * then the static files. handle wraps route so that an exception becomes a 500 JSON answer, and
 * then adds the common headers. add and its variants merge into one entry per path, which lane_of
 * and body_rule_of read, so the session can pick a lane and a body limit before the handler runs.
 */
#include "http/router.h"

#include <algorithm>
#include <exception>

#include "http/json_answer.h"
#include "http/mime_types.h"
#include "store/records.h"

namespace quillory::http {
namespace {

std::string_view name_of(Method method) {
  switch (method) {
    case Method::get: return "GET";
    case Method::head: return "HEAD";
    case Method::post: return "POST";
    case Method::options: return "OPTIONS";
    // Method::other has no name and gives an empty string.
    case Method::other: break;
  }
  return "";
}

// Handlers sit in a std::map keyed by Method, so the list follows the enum's order: a path with
// POST and GET gives "GET, POST".
std::string allowed_methods(const std::map<Method, Handler>& handlers) {
  std::string allowed;
  for (const auto& [method, handler] : handlers) {
    if (!allowed.empty()) allowed += ", ";
    allowed += name_of(method);
  }
  return allowed;
}

constexpr std::string_view kAllowOrigin = "Access-Control-Allow-Origin";
constexpr std::string_view kNoSniff = "X-Content-Type-Options";

bool has_header(const Response& response, std::string_view name) {
  return std::ranges::any_of(response.headers,
                             [name](const auto& header) { return header.first == name; });
}

Response method_not_allowed(std::string allowed) {
  Response response;
  response.status = 405;
  response.content_type = "text/plain; charset=utf-8";
  response.body = "Method not allowed\n";
  response.headers.emplace_back("Allow", std::move(allowed));
  response.log_note = "method not allowed";
  return response;
}

}  // namespace

Router::Router(StaticFiles static_files, std::string version, OriginPolicy origins)
    : static_files_(std::move(static_files)),
      version_(std::move(version)),
      origins_(std::move(origins)) {}

void Router::add_common_headers(Response& response, std::string_view origin,
                                std::string_view host) const {
  // A present X-Content-Type-Options header marks the common headers as added, so a second call
  // changes nothing.
  if (has_header(response, kNoSniff)) return;
  response.headers.emplace_back(kNoSniff, "nosniff");
  if (origin.empty()) return;
  // The answer depends on the Origin, so caches must keep one per origin.
  response.headers.emplace_back("Vary", "Origin");
  // The allowed origin itself is echoed back, not a wildcard.
  if (origins_.allows(origin, host)) response.headers.emplace_back(kAllowOrigin, origin);
}

// Answers only pages that may call; a refusal names the origin, so an operator sees what to
// add to the allowed origins.
Response Router::preflight(const Request& request) const {
  // Without an Origin header this is a plain OPTIONS request, answered with the methods alone.
  if (request.origin.empty()) {
    Response response;
    response.status = 204;
    response.headers.emplace_back("Allow", "GET, POST, OPTIONS");
    return response;
  }
  if (!origins_.allows(request.origin, request.host)) {
    Response refusal =
        json_failure(403, "Pages of " + request.origin + " may not call this service");
    refusal.log_note = "origin not allowed";
    return refusal;
  }
  Response response;
  response.status = 204;
  response.headers.emplace_back("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
  response.headers.emplace_back("Access-Control-Allow-Headers", "Authorization, Content-Type");
  response.headers.emplace_back("Access-Control-Max-Age", "86400");
  return response;
}

void Router::add(Method method, std::string_view path, Handler handler, Lane lane) {
  // The entry is created on first use, so calls for one path merge; a later handler for the same
  // method replaces the earlier one.
  auto& endpoint = endpoints_[std::string(path)];
  endpoint.handlers[method] = std::move(handler);
  // The quick lane never overrides one set before: GET added on the slow lane and POST on the
  // default one leave the path slow.
  if (lane != Lane::quick) endpoint.lane = lane;
}

void Router::add_upload(std::string_view path, Handler handler, std::uint64_t max_bytes) {
  add(Method::post, path, std::move(handler));
  // A nonzero limit is what marks the path as an upload for body_rule_of and route_api.
  endpoints_[std::string(path)].upload_max_bytes = max_bytes;
}

void Router::add_form(Method method, std::string_view path, Handler handler, Lane lane) {
  add(method, path, std::move(handler), lane);
  endpoints_[std::string(path)].takes_form = true;
}

void Router::add_download(std::string_view prefix, Handler handler) {
  // Prefixes are tried in the order they were added, and the first match wins.
  downloads_.emplace_back(prefix, std::move(handler));
}

BodyRule Router::body_rule_of(std::string_view path, std::uint64_t json_max_bytes) const {
  if (const auto endpoint = endpoint_of(path)) {
    const auto found = endpoints_.find(*endpoint);
    // Only a registered upload path is received into a file; every other path, unknown ones
    // included, gets the JSON limit in memory.
    if (found != endpoints_.end() && found->second.upload_max_bytes > 0) {
      return BodyRule{found->second.upload_max_bytes, true};
    }
  }
  return BodyRule{json_max_bytes, false};
}

Lane Router::lane_of(const Request& request) const {
  const auto endpoint = endpoint_of(request.path);
  if (!endpoint) return Lane::quick;
  const auto found = endpoints_.find(*endpoint);
  return found == endpoints_.end() ? Lane::quick : found->second.lane;
}

std::optional<std::string_view> Router::endpoint_of(std::string_view path) {
  // The prefix must end the path or be followed by a slash, so "/apix" is not an API path.
  if (path != kApiPrefix && !path.starts_with(std::string(kApiPrefix) + "/")) return std::nullopt;
  std::string_view endpoint = path.substr(kApiPrefix.size());
  while (endpoint.size() > 1 && endpoint.ends_with('/')) endpoint.remove_suffix(1);
  return endpoint;
}

Response Router::handle(const Request& request) const {
  Response response;
  try {
    response = route(request);
  } catch (const store::StoreError& error) {
    // Storage failures are tested first and get their own message. In both cases the exception's
    // text goes only to the log note, never into the body.
    response = json_failure(500, "Storage failure, please try again later");
    response.log_note += std::string(": ") + error.what();
  } catch (const std::exception& error) {
    response = json_failure(500, "Internal server error");
    response.log_note += std::string(": ") + error.what();
  }
  // Runs after the catch, so failure answers carry the same headers.
  add_common_headers(response, request.origin, request.host);
  return response;
}

Response Router::route(const Request& request) const {
  if (const auto endpoint = endpoint_of(request.path)) return route_api(request, *endpoint);
  if (request.method != Method::get && request.method != Method::head) {
    return method_not_allowed("GET, HEAD");
  }
  if (request.path == "/version.txt") return version_file();
  for (const auto& [prefix, handler] : downloads_) {
    if (request.path.starts_with(prefix)) return handler(request);
  }
  return static_files_.serve(request);
}

Response Router::route_api(const Request& request, std::string_view endpoint) const {
  // OPTIONS on any API path is a preflight, even for an unknown endpoint.
  if (request.method == Method::options) return preflight(request);
  const auto found = endpoints_.find(endpoint);
  if (found == endpoints_.end()) {
    return json_failure(404, "Unknown endpoint: " + request.method_name + " " +
                                 std::string(kApiPrefix) + std::string(endpoint));
  }
  const auto& handlers = found->second.handlers;
  // HEAD runs the GET handler.
  const auto handler = handlers.find(request.method == Method::head ? Method::get : request.method);
  if (handler == handlers.end()) {
    Response response = json_failure(405, "Method " + request.method_name + " is not allowed for " +
                                              std::string(kApiPrefix) + std::string(endpoint) +
                                              "; use " + allowed_methods(handlers));
    response.headers.emplace_back("Allow", allowed_methods(handlers));
    return response;
  }
  // Only POST bodies are checked for their type; an upload path needs its received file whatever
  // the method.
  if (found->second.upload_max_bytes > 0) {
    // The body was received into a file only if the session found this route too.
    if (request.body_file.empty()) return json_failure(400, "Upload body was not received");
  } else if (request.method == Method::post && found->second.takes_form) {
    if (!is_form_media_type(request.content_type)) {
      return json_failure(
          415, "Request body must be sent with Content-Type: application/x-www-form-urlencoded");
    }
  } else if (request.method == Method::post && !is_json_media_type(request.content_type)) {
    return json_failure(415, "Request body must be sent with Content-Type: application/json");
  }
  return handler->second(request);
}

Response Router::version_file() const {
  Response response;
  response.content_type = "text/plain; charset=utf-8";
  response.body = version_ + "\n";
  // Not stored by caches, so each request reads the version the server runs.
  response.headers.emplace_back("Cache-Control", "no-store");
  return response;
}

}  // namespace quillory::http
