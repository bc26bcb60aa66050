#pragma once
#include <string_view>

namespace quillory::http {

// The Content-Type for a file name, chosen by its extension (ignoring case); unknown files are
// application/octet-stream.
std::string_view mime_type_for(std::string_view file_name);

// Whether a Content-Type header names JSON: "application/json" in any letter case, optionally
// followed by parameters ("; charset=utf-8"). Anything else, "text/plain" in particular, is what a
// page on another site may send without asking first, so the API takes only this.
bool is_json_media_type(std::string_view content_type);

// Whether a Content-Type header names an HTML form's fields (application/x-www-form-urlencoded),
// taken only by the endpoints that serve a form of the service's own.
bool is_form_media_type(std::string_view content_type);

}  // namespace quillory::http
