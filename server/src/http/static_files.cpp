#include "http/static_files.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "http/mime_types.h"

namespace quillory::http {
namespace fs = std::filesystem;
namespace {

Response not_found() {
  Response response;
  response.status = 404;
  response.content_type = "text/plain; charset=utf-8";
  response.body = "Not found\n";
  response.log_note = "no such file";
  return response;
}

bool is_existing_file(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// Pages of the app have no extension ("/settings") or end in .html; a missing script or image
// must stay a 404 rather than turn into the page.
bool looks_like_page(std::string_view path) {
  const std::string_view last = path.substr(path.rfind('/') + 1);
  const std::size_t dot = last.rfind('.');
  return dot == std::string_view::npos || last.substr(dot) == ".html";
}

// A validator that changes whenever the file is replaced or rewritten.
std::string entity_tag(const fs::path& file) {
  std::error_code error;
  const auto size = fs::file_size(file, error);
  const auto written = fs::last_write_time(file, error).time_since_epoch().count();
  std::ostringstream tag;
  tag << '"' << std::hex << size << '-' << written << '"';
  return tag.str();
}

std::string page_policy_in(const fs::path& root) {
  if (root.empty()) return "";
  const fs::path file = root / kPagePolicyFile;
  if (!is_existing_file(file)) return "";
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::string policy(std::istreambuf_iterator<char>(in), {});
  while (!policy.empty() && std::isspace(static_cast<unsigned char>(policy.back())))
    policy.pop_back();
  // Anything else could end the header line and start a header of the file's choosing.
  const bool printable = std::ranges::all_of(policy, [](char c) { return c >= ' ' && c <= '~'; });
  if (!printable) {
    throw std::runtime_error(file.string() +
                             " must hold the page's policy as one line of printable ASCII");
  }
  return policy;
}

// Nothing of the web root may be framed by another site (clickjacking: a page that shows the
// editor under its own decoy), and no address of the user's documents leaks through referrers.
void forbid_framing_and_referrers(Response& response) {
  response.headers.emplace_back("Content-Security-Policy", "frame-ancestors 'none'");
  response.headers.emplace_back("X-Frame-Options", "DENY");
  response.headers.emplace_back("Referrer-Policy", "no-referrer");
}

}  // namespace

StaticFiles::StaticFiles(fs::path root)
    : root_(std::move(root)), page_policy_(page_policy_in(root_)) {}

std::optional<fs::path> StaticFiles::resolve(std::string_view path) const {
  fs::path file = root_;
  std::size_t start = 1;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view segment = path.substr(start, end - start);
    start = end + 1;
    if (segment.empty() || segment == ".") continue;
    if (segment == ".." || segment.find('\\') != std::string_view::npos ||
        segment.find('\0') != std::string_view::npos) {
      return std::nullopt;
    }
    file /= std::string(segment);
  }
  return file;
}

Response StaticFiles::serve(const Request& request) const {
  Response response = find(request);
  forbid_framing_and_referrers(response);
  // A second policy header is enforced alongside the first, so neither weakens the other.
  if (!page_policy_.empty() && response.content_type.starts_with("text/html")) {
    response.headers.emplace_back("Content-Security-Policy", page_policy_);
  }
  return response;
}

Response StaticFiles::find(const Request& request) const {
  if (root_.empty()) return not_found();
  auto file = resolve(request.path);
  if (!file) return not_found();
  std::error_code error;
  if (fs::is_directory(*file, error)) *file /= "index.html";
  if (is_existing_file(*file)) return file_response(*file, request);
  const fs::path index = root_ / "index.html";
  if (looks_like_page(request.path) && is_existing_file(index))
    return file_response(index, request);
  return not_found();
}

Response StaticFiles::file_response(const fs::path& file, const Request& request) const {
  Response response;
  const std::string tag = entity_tag(file);
  response.headers.emplace_back("ETag", tag);
  // Revalidate every time: a rebuilt web UI must reach the browser at once, and a 304 is cheap.
  response.headers.emplace_back("Cache-Control", "no-cache");
  response.content_type = std::string(mime_type_for(file.filename().string()));
  if (request.if_none_match == tag) {
    response.status = 304;
    return response;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return not_found();
  response.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return response;
}

}  // namespace quillory::http
