#pragma once
// The web UI's files from the web root. Request paths are checked segment by segment, so no
// request reaches outside the root, and folders are never listed.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "http/request.h"
#include "http/response.h"

namespace quillory::http {

// The web UI's build writes the page's Content-Security-Policy as one line into this file at the
// root of the web root.
inline constexpr std::string_view kPagePolicyFile = "content-security-policy.txt";

class StaticFiles {
 public:
  // An empty root serves nothing (every request is answered 404). Reads the page policy file
  // once, if the root has one; throws std::runtime_error when it is not one line of printable
  // ASCII, since serving the pages without their policy would go unnoticed.
  explicit StaticFiles(std::filesystem::path root);

  // The file for a GET or HEAD request: the exact file, a folder's index.html, or, for paths
  // that look like pages of the single-page app (no extension, or .html), the root index.html.
  // Anything else is 404. Answers 304 when If-None-Match matches. Every answer forbids framing
  // and referrers; pages also carry the page policy.
  Response serve(const Request& request) const;

 private:
  Response find(const Request& request) const;
  // The path under the root, or nothing when a segment would leave it.
  std::optional<std::filesystem::path> resolve(std::string_view path) const;
  Response file_response(const std::filesystem::path& file, const Request& request) const;

  std::filesystem::path root_;
  std::string page_policy_;  // empty when the root has none
};

}  // namespace quillory::http
