/*
 * Checks raw request framing: Transfer-Encoding values are split into lowercase codings and judged
 * as a whole, and a raw header block is scanned for continuation lines.
 */
#include "http/framing_rules.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace quillory::http {
namespace {

constexpr std::string_view kWhitespace = " \t";

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kWhitespace);
  // An all-blank element trims to empty and is skipped by the caller.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kWhitespace) - first + 1);
}

std::string lowercase(std::string_view text) {
  std::string lower(text);
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

// The codings of all fields in order, lowercase; empty list elements are skipped as the list
// syntax allows.
std::vector<std::string> codings_of(std::span<const std::string_view> values) {
  std::vector<std::string> codings;
  for (std::string_view value : values) {
    for (;;) {
      const std::size_t comma = value.find(',');
      // With no comma, substr takes the rest of the value, and the loop ends after this element.
      const std::string_view coding = trimmed(value.substr(0, comma));
      if (!coding.empty()) codings.push_back(lowercase(coding));
      if (comma == std::string_view::npos) break;
      value.remove_prefix(comma + 1);
    }
  }
  return codings;
}

}  // namespace

std::optional<FramingRefusal> transfer_coding_refusal(std::span<const std::string_view> values) {
  if (values.empty()) return std::nullopt;
  const std::vector<std::string> codings = codings_of(values);
  // For example, "chunked, chunked" counts two and "chunked, gzip" does not end in chunked, so
  // both give 400; a field of only " , " leaves no codings and gives 400 too.
  if (codings.empty() || codings.back() != "chunked" ||
      std::ranges::count(codings, "chunked") > 1) {
    return FramingRefusal{400, "Malformed request: Transfer-Encoding must be chunked"};
  }
  // A lone "chunked" is accepted; "gzip, chunked" passes the test above and reaches the 501.
  if (codings.size() == 1) return std::nullopt;
  return FramingRefusal{501, "Transfer codings other than chunked are not supported"};
}

bool has_folded_line(std::string_view header) {
  for (std::size_t end = header.find('\n');
       end != std::string_view::npos && end + 1 < header.size(); end = header.find('\n', end + 1)) {
    if (header[end + 1] == ' ' || header[end + 1] == '\t') return true;
  }
  return false;
}

}  // namespace quillory::http
