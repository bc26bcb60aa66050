#pragma once
// The web UI's files from the web root. Request paths are checked segment by segment, so no
// request reaches outside the root, and folders are never listed.
#include <filesystem>
#include <optional>
#include <string_view>

#include "http/request.h"
#include "http/response.h"

namespace quillory::http {

class StaticFiles {
 public:
  // An empty root serves nothing (every request is answered 404).
  explicit StaticFiles(std::filesystem::path root);

  // The file for a GET or HEAD request: the exact file, a folder's index.html, or, for paths
  // that look like pages of the single-page app (no extension, or .html), the root index.html.
  // Anything else is 404. Answers 304 when If-None-Match matches.
  Response serve(const Request& request) const;

 private:
  // The path under the root, or nothing when a segment would leave it.
  std::optional<std::filesystem::path> resolve(std::string_view path) const;
  Response file_response(const std::filesystem::path& file, const Request& request) const;

  std::filesystem::path root_;
};

}  // namespace quillory::http
