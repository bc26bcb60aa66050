#pragma once
// Content types of served assets: by file extension, and by the first bytes where the extension
// says nothing.

#include <string>
#include <string_view>

namespace quillory {

std::string mimeTypeFor(std::string_view path, std::string_view contents);

}  // namespace quillory
