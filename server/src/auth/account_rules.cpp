/*
 * Applies the sign-up rules to user names and passwords, and folds ASCII case so that names
 * differing only in case compare and key alike.
 */
#include "auth/account_rules.h"

#include <algorithm>

#include "text/utf8.h"

namespace quillory::auth {
namespace {

bool is_ascii_alphanumeric(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool is_valid_username(std::string_view username) {
  return username.size() >= 3 && username.size() <= 20 &&
         std::ranges::all_of(username, is_ascii_alphanumeric);
}

bool is_valid_password(std::string_view password) {
  const auto length = text::count_code_points(password);
  // When count_code_points yields no count, the password fails however long it is.
  return length && *length >= 6 && *length <= 30;
}

bool same_username(std::string_view a, std::string_view b) {
  // Names of unequal length never match; "Bob" and "bOB" match byte for byte after folding.
  return std::ranges::equal(a, b, [](char x, char y) { return fold(x) == fold(y); });
}

std::string username_key(std::string_view username) {
  std::string key(username);
  std::ranges::transform(key, key.begin(), fold);
  return key;
}

}  // namespace quillory::auth
