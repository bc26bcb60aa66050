/*
 * Reads a URL's scheme, and tells whether a URL is on the application's origin, by byte-by-byte
 * character tests without a URL parser; letters are compared after std::tolower.
 */
#include "core/url_parts.hpp"

#include <cctype>

#include "core/app_identity.hpp"

namespace quillory {
namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string urlScheme(std::string_view url) {
  const auto colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  std::string scheme;
  for (const char c : url.substr(0, colon)) {
    const auto byte = static_cast<unsigned char>(c);
    if (!std::isalnum(byte) && c != '+' && c != '-' && c != '.') return {};
    scheme += static_cast<char>(std::tolower(byte));
  }
  // The scheme must start with a letter: "1http:" passes the loop above but yields "".
  return std::isalpha(static_cast<unsigned char>(scheme.front())) ? scheme : std::string();
}

bool isApplicationUrl(std::string_view url) {
  const auto origin = identity::kAssetOrigin;
  if (url.size() < origin.size() || !equalsIgnoringCase(url.substr(0, origin.size()), origin)) {
    return false;
  }
  const auto rest = url.substr(origin.size());
  // The origin must be followed by nothing or by a path, query or fragment, so the same text
  // followed by ".", ":" or "@" (a longer host, a port or user information) is not taken for the
  // application.
  return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

}  // namespace quillory
