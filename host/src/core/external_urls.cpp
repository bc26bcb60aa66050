#include "core/external_urls.hpp"

#include <algorithm>
#include <array>
#include <cctype>

#include "core/url_parts.hpp"
#include "core/utf8.hpp"

namespace quillory {
namespace {

constexpr std::array<std::string_view, 3> kAllowedSchemes{"http", "https", "mailto"};
constexpr std::array<std::string_view, 2> kAttachmentFields{"attach", "attachment"};

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const auto lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// One round of percent decoding; escapes that are not two hex digits stay as they are.
std::string percentDecoded(std::string_view text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
        hexValue(text[i + 2]) >= 0) {
      decoded += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

// The field name as a mail client might read it: decoded until nothing changes (so that an
// escape hidden behind another escape counts too), without surrounding blanks, in lower case.
std::string fieldName(std::string_view field) {
  std::string name(field.substr(0, field.find('=')));
  for (std::string next = percentDecoded(name); next != name; next = percentDecoded(name)) {
    name = std::move(next);
  }
  const auto first = name.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  name = name.substr(first, name.find_last_not_of(" \t\r\n") - first + 1);
  std::ranges::transform(name, name.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

// Mail clients differ in how they split the fields (some also at ";", some read on after a second
// "?" or a "#"), so every piece any of them might take for a field is looked at.
bool namesAnAttachment(std::string_view mailto) {
  const auto query = mailto.find('?');
  if (query == std::string_view::npos) return false;
  auto rest = mailto.substr(query + 1);
  while (true) {
    const auto end = rest.find_first_of("?&;#");
    if (std::ranges::find(kAttachmentFields, fieldName(rest.substr(0, end))) !=
        kAttachmentFields.end()) {
      return true;
    }
    if (end == std::string_view::npos) return false;
    rest.remove_prefix(end + 1);
  }
}

}  // namespace

Outcome<std::string> checkExternalUrl(std::string_view url) {
  const auto trimmed = trimWhitespace(url);
  if (trimmed.empty()) return Failure{"url is required"};
  const auto refused = [&](std::string_view why) {
    return Failure{"Refused to open " + std::string(trimmed) + ": " + std::string(why)};
  };
  const auto scheme = urlScheme(trimmed);
  if (std::ranges::find(kAllowedSchemes, scheme) == kAllowedSchemes.end()) {
    return refused("only http, https and mailto links are opened");
  }
  if (scheme == "mailto" && namesAnAttachment(trimmed)) {
    return refused("a mail link may not attach files");
  }
  return std::string(trimmed);
}

}  // namespace quillory
