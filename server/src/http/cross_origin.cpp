/*
 * Decides whether a request's Origin may read answers. The constructor normalizes the configured
 * origins once; allows normalizes the Origin the same way, tries an exact match against them, and
 * otherwise compares the origin's host and port with the Host header after the same authority
 * split.
 */
#include "http/cross_origin.h"

#include <algorithm>
#include <array>
#include <optional>

namespace quillory::http {
namespace {

std::string lowercase(std::string_view text) {
  std::string lower(text);
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) {
    // Only ASCII letters change, so no byte outside A–Z is touched whatever the locale.
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  return lower;
}

std::string without_trailing_slash(std::string_view text) {
  while (text.ends_with('/')) text.remove_suffix(1);
  return std::string(text);
}

struct Authority {
  std::string host;  // lower case; an IPv6 address keeps its brackets
  std::string port;  // empty when none was written
};

// Splits "host[:port]" (or "[v6]:port"); nothing when the text cannot be one.
std::optional<Authority> authority_of(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::size_t host_end = 0;
  if (text.front() == '[') {
    host_end = text.find(']');
    if (host_end == std::string_view::npos) return std::nullopt;
    ++host_end;
  } else {
    // Without a colon, find gives npos and min clamps it to the size, so the whole text is the
    // host.
    host_end = std::min(text.find(':'), text.size());
  }
  const std::string_view rest = text.substr(host_end);
  // After the host there must be nothing, or a colon followed by at least one character: "a.org:"
  // and "[::1]x" both give nothing.
  if (!rest.empty() && (rest.front() != ':' || rest.size() == 1)) return std::nullopt;
  const std::string_view port = rest.empty() ? rest : rest.substr(1);
  if (!std::ranges::all_of(port, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  return Authority{lowercase(text.substr(0, host_end)), std::string(port)};
}

bool is_loopback_name(std::string_view host) {
  constexpr std::array<std::string_view, 3> kNames{"localhost", "127.0.0.1", "[::1]"};
  return std::ranges::find(kNames, host) != kNames.end();
}

}  // namespace

OriginPolicy::OriginPolicy(std::vector<std::string> allowed) {
  // Entries are stored in the same form allows produces, so matching is a plain string comparison.
  for (const auto& origin : allowed) allowed_.push_back(without_trailing_slash(lowercase(origin)));
}

bool OriginPolicy::allows(std::string_view origin_header, std::string_view host_header) const {
  const std::string origin = without_trailing_slash(lowercase(origin_header));
  if (origin.empty() || origin == "null") return false;
  // A configured origin matches on any Host, including non-http schemes that the host check below
  // rejects.
  if (std::ranges::find(allowed_, origin) != allowed_.end()) return true;

  std::string_view rest = origin;
  std::string_view default_port;
  if (rest.starts_with("http://")) {
    rest.remove_prefix(7);
    default_port = "80";
  } else if (rest.starts_with("https://")) {
    rest.remove_prefix(8);
    default_port = "443";
  } else {
    return false;
  }
  const auto page = authority_of(rest);
  const auto service = authority_of(host_header);
  if (!page || !service) return false;
  const std::string page_port = page->port.empty() ? std::string(default_port) : page->port;
  const std::string service_port =
      service->port.empty() ? std::string(default_port) : service->port;
  if (page_port != service_port) return false;
  return page->host == service->host ||
         (is_loopback_name(page->host) && is_loopback_name(service->host));
}

}  // namespace quillory::http
