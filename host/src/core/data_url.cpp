/*
 * Turns save content into bytes, decoding a data URL's text after its first comma as Base64.
 */
#include "core/data_url.hpp"

#include "core/base64.hpp"

namespace quillory {

Outcome<std::string> decodeDataUrlOrText(std::string_view content) {
  if (content.size() <= 4 || !content.starts_with("data:")) return std::string(content);
  const auto comma = content.find(',');
  if (comma == std::string_view::npos) return Failure{"invalid data url"};
  return decodeBase64(content.substr(comma + 1));
}

}  // namespace quillory
