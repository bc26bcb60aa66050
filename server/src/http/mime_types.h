#pragma once
#include <string_view>

namespace quillory::http {

// The Content-Type for a file name, chosen by its extension (ignoring case); unknown files are
// application/octet-stream.
std::string_view mime_type_for(std::string_view file_name);

}  // namespace quillory::http
