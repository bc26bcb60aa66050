#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace quillory::http {

// Decodes %XX escapes (and "+" as a blank when `plus_is_space`); nothing on a broken escape.
std::optional<std::string> percent_decode(std::string_view text, bool plus_is_space);

using QueryFields = std::map<std::string, std::string, std::less<>>;

// The decoded name=value pairs of a query or of a form's body (the first of a repeated name
// wins). Nothing when an escape is broken.
std::optional<QueryFields> parse_query(std::string_view query);

struct Target {
  std::string path;
  QueryFields query;
};

// Splits a request target into its decoded path and query parameters (the first of a repeated
// name wins). Nothing when an escape is broken or the path does not start with "/".
std::optional<Target> parse_target(std::string_view target);

}  // namespace quillory::http
