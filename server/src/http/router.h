#pragma once
// Maps a request to its answer: API endpoints by method and path under /api, the version file,
// and the web UI's files for everything else. Every answer leaves here as a value.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "http/cross_origin.h"
#include "http/request.h"
#include "http/response.h"
#include "http/static_files.h"

namespace quillory::http {

using Handler = std::function<Response(const Request&)>;

inline constexpr std::string_view kApiPrefix = "/api";

// Where a request's handler runs. Handlers that hash passwords keep a processor busy for a tenth
// of a second, so they get their own lane: a burst of logins then waits for itself instead of
// holding up everyone's saves. Handlers that wait for another server (the language model) may
// wait a minute: they get a lane of their own too.
enum class Lane { quick, slow, upstream };

// How a request's body is received: in memory up to the service's limit for JSON, or, for
// uploads, into a file up to the route's own limit.
struct BodyRule {
  std::uint64_t max_bytes = 0;
  bool into_file = false;
};

class Router {
 public:
  Router(StaticFiles static_files, std::string version, OriginPolicy origins = OriginPolicy());

  // Adds an endpoint; `path` is relative to the API prefix ("/files/save").
  void add(Method method, std::string_view path, Handler handler, Lane lane = Lane::quick);

  // Adds an endpoint for POST bodies of multipart/form-data, received into a file of at most
  // `max_bytes`.
  void add_upload(std::string_view path, Handler handler, std::uint64_t max_bytes);

  // Adds an endpoint whose POST bodies are the fields of an HTML form of the service's own page
  // (application/x-www-form-urlencoded) instead of JSON.
  void add_form(Method method, std::string_view path, Handler handler, Lane lane = Lane::quick);

  // Answers GET and HEAD requests for paths under `prefix` (outside the API, "/uploads/"); the
  // handler sees the whole path.
  void add_download(std::string_view prefix, Handler handler);

  // The lane of the endpoint the request is for (quick for everything that is not one).
  Lane lane_of(const Request& request) const;

  // How the body of a request for `path` (percent-decoded) is received; `json_max_bytes` is the
  // limit of every route without its own.
  BodyRule body_rule_of(std::string_view path, std::uint64_t json_max_bytes) const;

  // Never throws: a failure inside a handler becomes a logged 500 answer. The answer carries the
  // common headers.
  Response handle(const Request& request) const;

  // Adds the headers every answer carries, once: no content sniffing, and cross-origin access
  // for a page the origin policy allows. `origin` and `host` are the request's headers (empty when
  // the request could not be read that far).
  void add_common_headers(Response& response, std::string_view origin, std::string_view host) const;

 private:
  Response route(const Request& request) const;
  Response route_api(const Request& request, std::string_view endpoint) const;
  Response version_file() const;
  Response preflight(const Request& request) const;
  // The endpoint path under the API prefix without trailing slashes, or nothing for other paths.
  static std::optional<std::string_view> endpoint_of(std::string_view path);

  StaticFiles static_files_;
  std::string version_;
  OriginPolicy origins_;
  struct Endpoint {
    std::map<Method, Handler> handlers;
    Lane lane = Lane::quick;
    std::uint64_t upload_max_bytes = 0;  // 0: a JSON endpoint
    bool takes_form = false;             // POST bodies are form fields, not JSON
  };
  std::map<std::string, Endpoint, std::less<>> endpoints_;
  std::vector<std::pair<std::string, Handler>> downloads_;
};

}  // namespace quillory::http
