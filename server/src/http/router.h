#pragma once
// Maps a request to its answer: API endpoints by method and path under /api, the version file,
// and the web UI's files for everything else. Every answer leaves here as a value.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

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

class Router {
 public:
  Router(StaticFiles static_files, std::string version, OriginPolicy origins = OriginPolicy());

  // Adds an endpoint; `path` is relative to the API prefix ("/files/save").
  void add(Method method, std::string_view path, Handler handler, Lane lane = Lane::quick);

  // The lane of the endpoint the request is for (quick for everything that is not one).
  Lane lane_of(const Request& request) const;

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
  };
  std::map<std::string, Endpoint, std::less<>> endpoints_;
};

}  // namespace quillory::http
