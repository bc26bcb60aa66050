/*
 * Finds the stored names of uploads, in one address or anywhere in a text, by the /uploads/ path.
 * After that path it takes the longest run of digits, ASCII letters and dots, and keeps the run
 * only when uploads::is_stored_name accepts it.
 */
#include "convert/upload_references.h"

#include <algorithm>

#include "uploads/stored_names.h"

namespace quillory::convert {
namespace {

constexpr std::string_view kUploadPath = "/uploads/";

bool is_name_char(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.';
}

// The stored name at the start of the text, if the characters there make one.
std::optional<std::string> name_at(std::string_view text) {
  std::size_t length = 0;
  while (length < text.size() && is_name_char(text[length])) ++length;
  const std::string_view name = text.substr(0, length);
  if (!uploads::is_stored_name(name)) return std::nullopt;
  return std::string(name);
}

}  // namespace

std::optional<std::string> upload_name_of(std::string_view address) {
  // The query and fragment are cut first: "/uploads/ab.png?x=1" is checked as "/uploads/ab.png".
  address = address.substr(0, address.find_first_of("?#"));
  if (!address.starts_with(kUploadPath)) {
    // Absolute: the path starts after the scheme and the authority.
    const std::size_t scheme = address.find("://");
    if (scheme == std::string_view::npos) return std::nullopt;
    const std::size_t path = address.find('/', scheme + 3);
    if (path == std::string_view::npos) return std::nullopt;
    address.remove_prefix(path);
    if (!address.starts_with(kUploadPath)) return std::nullopt;
  }
  address.remove_prefix(kUploadPath.size());
  const auto name = name_at(address);
  // The name must fill the rest of the path: in "/uploads/a.png/more" the run stops at the slash,
  // so the address is not an upload's.
  if (!name || name->size() != address.size()) return std::nullopt;
  return name;
}

std::vector<std::string> upload_names_in(std::string_view text) {
  std::vector<std::string> names;
  // The search resumes one character past each match. Unlike upload_name_of, a name here may be
  // followed by anything, such as the ")" of a Markdown link, and a name already found is skipped.
  for (std::size_t at = text.find(kUploadPath); at != std::string_view::npos;
       at = text.find(kUploadPath, at + 1)) {
    if (auto name = name_at(text.substr(at + kUploadPath.size()))) {
      if (std::ranges::find(names, *name) == names.end()) names.push_back(std::move(*name));
    }
  }
  return names;
}

}  // namespace quillory::convert
