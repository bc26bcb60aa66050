#pragma once
// Converters may use the service's own uploads and nothing else from outside the request. An
// upload is recognised by its address's path alone (/uploads/<stored name>, whatever origin is
// written before it), so the converter never needs to reach the service to read one: the
// service hands it the files it named, by stored name.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillory::convert {

// The stored name an address points at when it is an upload's address, else nothing.
std::optional<std::string> upload_name_of(std::string_view address);

// The distinct stored names of every upload address written anywhere in the text.
std::vector<std::string> upload_names_in(std::string_view text);

}  // namespace quillory::convert
