#pragma once
// How an uploaded file is answered. Its type comes from an allow-list by the stored name's
// extension, never from what the uploader claimed; whatever a browser could run or show as a
// page of the service's origin is sent as a download.
#include <string>
#include <string_view>

namespace quillory::uploads {

struct ServedType {
  std::string content_type;
  bool attachment = true;  // Content-Disposition: attachment, rather than inline
};

ServedType served_type(std::string_view stored_name);

// A Content-Disposition value naming the original file: a plain ASCII fallback and the exact
// name percent-encoded, so no byte of the name can end the header or add a field.
std::string content_disposition(bool attachment, std::string_view original_name);

}  // namespace quillory::uploads
