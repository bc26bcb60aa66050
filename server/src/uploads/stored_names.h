#pragma once
// The names uploaded files get on disk. The service makes each one up (random hexadecimal and a
// cleaned extension); nothing a client sends becomes a path except through is_stored_name.
#include <optional>
#include <string>
#include <string_view>

namespace quillory::uploads {

inline constexpr std::size_t kMaxExtensionBytes = 10;
inline constexpr std::size_t kMaxOriginalNameBytes = 255;

// The lower-cased extension of a file name's last segment ("photo.PNG" gives "png"), or nothing
// when it has none or it holds anything but ASCII letters and digits or is longer than
// kMaxExtensionBytes.
std::optional<std::string> clean_extension(std::string_view original_name);

// 32 random hexadecimal digits, then "." and the clean extension when there is one.
std::string new_stored_name(std::string_view original_name);

// Whether `name` has the form new_stored_name gives: the only names ever looked up on disk.
bool is_stored_name(std::string_view name);

// The uploader's name made fit to show: control characters become "_", and a name longer than
// kMaxOriginalNameBytes is shortened at a character boundary, keeping its extension. Nothing
// when the name is not valid UTF-8.
std::optional<std::string> displayable_name(std::string_view original_name);

}  // namespace quillory::uploads
