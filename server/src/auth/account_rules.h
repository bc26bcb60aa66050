#pragma once
#include <string>
#include <string_view>

namespace quillory::auth {

// 3 to 20 ASCII letters and digits.
bool is_valid_username(std::string_view username);

// 6 to 30 characters (code points of valid UTF-8).
bool is_valid_password(std::string_view password);

// User names name the same account when they differ only in ASCII case.
bool same_username(std::string_view a, std::string_view b);

// The same text for every spelling of a name (ASCII lowercase).
std::string username_key(std::string_view username);

}  // namespace quillory::auth
