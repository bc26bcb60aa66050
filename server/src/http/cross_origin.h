#pragma once
// Which web pages may read the service's answers. Identity travels in the Authorization header or
// the body, never in cookies, yet a page on another site that could read answers would still be
// a tool against a service on the user's own machine or network. So only the service's own pages
// and configured origins (the desktop program's page on its own scheme) are named in
// Access-Control-Allow-Origin, and only they get an answer to a preflight.
#include <string>
#include <string_view>
#include <vector>

namespace quillory::http {

class OriginPolicy {
 public:
  // `allowed`: origins such as "quillory://localhost" or "https://notes.example.org", compared
  // without regard to letter case. A trailing "/" is ignored.
  explicit OriginPolicy(std::vector<std::string> allowed = {});

  // Whether a page of `origin` (the request's Origin header) may read answers of a request that
  // was sent to `host` (its Host header). The service's own origin always may: an http or https
  // origin whose host and port are the Host the request went to, and between loopback names
  // ("localhost", "127.0.0.1", "[::1]") on the same port, since the web UI built for this
  // machine calls one of them from a page on another. "null" and empty origins never may.
  bool allows(std::string_view origin, std::string_view host) const;

 private:
  std::vector<std::string> allowed_;
};

}  // namespace quillory::http
