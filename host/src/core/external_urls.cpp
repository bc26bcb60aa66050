#include "core/external_urls.hpp"

#include <algorithm>
#include <array>
#include <cctype>

#include "core/utf8.hpp"

namespace quillory {
namespace {

constexpr std::array<std::string_view, 4> kAllowedSchemes{"http", "https", "mailto", "tel"};

// The scheme in lower case, or nothing when the text does not begin with one (RFC 3986).
std::string schemeOf(std::string_view url) {
  const auto colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  std::string scheme;
  for (const char c : url.substr(0, colon)) {
    const auto byte = static_cast<unsigned char>(c);
    if (!std::isalnum(byte) && c != '+' && c != '-' && c != '.') return {};
    scheme += static_cast<char>(std::tolower(byte));
  }
  return std::isalpha(static_cast<unsigned char>(scheme.front())) ? scheme : std::string();
}

}  // namespace

Outcome<std::string> checkExternalUrl(std::string_view url) {
  const auto trimmed = trimWhitespace(url);
  if (trimmed.empty()) return Failure{"url is required"};
  const auto scheme = schemeOf(trimmed);
  if (std::ranges::find(kAllowedSchemes, scheme) == kAllowedSchemes.end()) {
    return Failure{"Refused to open " + std::string(trimmed) +
                   ": only http, https, mailto and tel links are opened"};
  }
  return std::string(trimmed);
}

}  // namespace quillory
