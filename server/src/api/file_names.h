#pragma once
// Document names are slash-separated paths chosen by users ("notes/today.md", folder markers end
// in "/"). They are stored as data and never touch the file system; these rules keep them
// printable and free of segments that mean something to path handling elsewhere.
#include <optional>
#include <string>
#include <string_view>

namespace quillory::api {

inline constexpr std::size_t kMaxFileNameBytes = 1024;

// Why the name is refused, or nothing when it is acceptable.
std::optional<std::string> file_name_problem(std::string_view name);

}  // namespace quillory::api
