/*
 * Reads the page's policy text from the asset table and picks the responses that carry it.
 */
#include "core/content_policy.hpp"

#include <algorithm>

namespace quillory {
namespace {

bool isHeaderSpace(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::optional<std::string> contentSecurityPolicy(const AssetTable& assets) {
  const auto* entry = assets.find(kContentPolicyAssetPath);
  if (entry == nullptr) return std::nullopt;
  const auto text = assets.contents(*entry);
  // A missing or corrupt file gives no policy rather than an error.
  if (!text) return std::nullopt;
  std::string_view line(*text);
  // Only text before the first CR or LF counts; for example, " default-src 'self'\r\n..." trims to
  // "default-src 'self'".
  line = line.substr(0, line.find_first_of("\r\n"));
  while (!line.empty() && isHeaderSpace(line.front())) line.remove_prefix(1);
  while (!line.empty() && isHeaderSpace(line.back())) line.remove_suffix(1);
  // A header value is visible ASCII and spaces; anything else would be mangled or refused.
  const bool printable =
      std::ranges::all_of(line, [](char c) { return isHeaderSpace(c) || (c > 0x20 && c < 0x7F); });
  if (line.empty() || !printable) return std::nullopt;
  return std::string(line);
}

bool carriesContentPolicy(std::string_view mimeType) {
  // Parameters after ';' are ignored, so "text/html; charset=utf-8" matches. The comparison itself
  // is exact and case-sensitive.
  return mimeType.substr(0, mimeType.find(';')) == "text/html";
}

}  // namespace quillory
