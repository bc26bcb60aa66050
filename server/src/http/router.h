#pragma once
// Maps a request to its answer: API endpoints by method and path under /api, the version file,
// and the web UI's files for everything else. Every answer leaves here as a value.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "http/request.h"
#include "http/response.h"
#include "http/static_files.h"

namespace quillory::http {

using Handler = std::function<Response(const Request&)>;

// Headers every answer carries (cross-origin access, no content sniffing); added once.
void add_common_headers(Response& response);

inline constexpr std::string_view kApiPrefix = "/api";

class Router {
 public:
  Router(StaticFiles static_files, std::string version);

  // Adds an endpoint; `path` is relative to the API prefix ("/files/save").
  void add(Method method, std::string_view path, Handler handler);

  // Never throws: a failure inside a handler becomes a logged 500 answer.
  Response handle(const Request& request) const;

 private:
  Response route(const Request& request) const;
  Response route_api(const Request& request, std::string_view endpoint) const;
  Response version_file() const;

  StaticFiles static_files_;
  std::string version_;
  std::map<std::string, std::map<Method, Handler>, std::less<>> endpoints_;
};

}  // namespace quillory::http
