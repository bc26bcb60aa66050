/*
 * Reads the directive that governs frames from a Content-Security-Policy text and tests URLs
 * against its sources. fromContentPolicy keeps the lower-cased sources of the first of frame-src,
 * child-src and default-src that the policy contains. admits parses the URL once into scheme, host
 * and port and then asks each source in turn. Without such a directive, sources_ stays empty and
 * every URL is admitted.
 */
#include "core/frame_sources.hpp"

#include <algorithm>
#include <array>
#include <cctype>

#include "core/url_parts.hpp"

namespace quillory {
namespace {

// The directives that govern frames, in the order a policy falls back through them.
constexpr std::array<std::string_view, 3> kFrameDirectives{"frame-src", "child-src", "default-src"};

std::string lowerCase(std::string_view text) {
  std::string lower(text);
  std::ranges::transform(lower, lower.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

std::vector<std::string> words(std::string_view text) {
  std::vector<std::string> found;
  std::size_t start = 0;
  // Splits on spaces and tabs only; a run of them yields no empty word.
  while ((start = text.find_first_not_of(" \t", start)) != std::string_view::npos) {
    const auto end = text.find_first_of(" \t", start);
    found.emplace_back(text.substr(start, end - start));
    if (end == std::string_view::npos) break;
    start = end;
  }
  return found;
}

// The sources of each directive by name; the first occurrence of a name counts, as in browsers.
std::optional<std::vector<std::string>> directiveSources(std::string_view policy,
                                                         std::string_view wanted) {
  // Each ';'-separated piece is one directive whose first word, lower-cased, is its name; a match
  // returns the remaining words, and a directive with no sources returns an empty list, which then
  // admits nothing.
  while (!policy.empty()) {
    const auto end = policy.find(';');
    auto tokens = words(policy.substr(0, end));
    if (!tokens.empty() && lowerCase(tokens.front()) == wanted) {
      tokens.erase(tokens.begin());
      for (auto& token : tokens) token = lowerCase(token);
      return tokens;
    }
    if (end == std::string_view::npos) break;
    policy.remove_prefix(end + 1);
  }
  return std::nullopt;
}

struct Address {
  std::string scheme, host, port;  // port empty when the URL names none
};

std::string defaultPort(std::string_view scheme) {
  if (scheme == "http") return "80";
  if (scheme == "https") return "443";
  return {};
}

// Scheme, host and port of a hierarchical URL in lower case; nothing for other URLs.
std::optional<Address> addressOf(std::string_view url) {
  Address address{urlScheme(url), {}, {}};
  if (address.scheme.empty()) return std::nullopt;
  // Skips the scheme and its colon; only a URL with an authority ("//") gets an address.
  auto rest = url.substr(address.scheme.size() + 1);
  if (!rest.starts_with("//")) return std::nullopt;
  rest.remove_prefix(2);
  auto authority = rest.substr(0, rest.find_first_of("/?#"));
  // User information up to the last '@' is dropped.
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
    authority.remove_prefix(at + 1);
  }
  const auto colon = authority.rfind(':');
  // The last colon marks a port only if no ']' follows it: in "[::1]:8080" the port is 8080, while
  // "[::1]" keeps its colons in the host.
  if (colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
    address.port = authority.substr(colon + 1);
    authority = authority.substr(0, colon);
  }
  address.host = lowerCase(authority);
  if (address.port == defaultPort(address.scheme)) address.port.clear();
  return address;
}

bool hostMatches(std::string_view pattern, std::string_view host) {
  if (pattern.starts_with("*.")) {
    // suffix keeps the dot, so "*.example.org" matches "a.example.org" but never "example.org"
    // itself.
    const auto suffix = pattern.substr(1);
    return host.size() > suffix.size() && host.ends_with(suffix);
  }
  return pattern == host;
}

bool sourceAdmits(std::string_view source, std::string_view scheme,
                  const std::optional<Address>& address) {
  if (source.starts_with('\'')) return false;  // 'self', 'none', nonces and hashes
  if (source == "*") return scheme == "http" || scheme == "https";
  // A scheme source such as "https:" admits any URL of that scheme, even one without an address.
  if (source.ends_with(':')) return source.substr(0, source.size() - 1) == scheme;
  if (!address) return false;
  std::string sourceScheme;
  if (const auto separator = source.find("://"); separator != std::string_view::npos) {
    sourceScheme = source.substr(0, separator);
    source.remove_prefix(separator + 3);
  }
  // A source without a scheme, or with http, also admits the secure variant.
  const bool schemeMatches = (sourceScheme.empty() || sourceScheme == "http")
                                 ? (scheme == "http" || scheme == "https")
                                 : sourceScheme == scheme;
  if (!schemeMatches) return false;
  source = source.substr(0, source.find('/'));
  std::string_view sourcePort;
  if (const auto colon = source.rfind(':'); colon != std::string_view::npos) {
    sourcePort = source.substr(colon + 1);
    source = source.substr(0, colon);
  }
  if (!hostMatches(source, address->host)) return false;
  if (sourcePort == "*") return true;
  // A source port equal to the scheme's default counts as no port, which matches the cleared
  // default in addressOf.
  const auto wantedPort = sourcePort == defaultPort(scheme) ? std::string_view() : sourcePort;
  return address->port == wantedPort;
}

}  // namespace

FrameSources FrameSources::fromContentPolicy(const std::optional<std::string>& policy) {
  FrameSources frames;
  if (!policy) return frames;
  for (const auto directive : kFrameDirectives) {
    if (auto sources = directiveSources(*policy, directive)) {
      frames.sources_ = std::move(sources);
      break;
    }
  }
  return frames;
}

bool FrameSources::admits(std::string_view url) const {
  if (!sources_) return true;
  const auto scheme = urlScheme(url);
  const auto address = addressOf(url);
  return std::ranges::any_of(
      *sources_, [&](const std::string& source) { return sourceAdmits(source, scheme, address); });
}

}  // namespace quillory
