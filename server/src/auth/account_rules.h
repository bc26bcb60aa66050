#pragma once
#include <string_view>

namespace quillory::auth {

// 3 to 20 ASCII letters and digits.
bool is_valid_username(std::string_view username);

// 6 to 30 characters (code points of valid UTF-8).
bool is_valid_password(std::string_view password);

// User names name the same account when they differ only in ASCII case.
bool same_username(std::string_view a, std::string_view b);

}  // namespace quillory::auth
