#pragma once
// Uploaded files: receiving them (POST /external/upload, for users and guests), the account's
// list and deletion (/user_files/list, /user_files/delete), and serving them at /uploads/<name>.
#include <cstddef>
#include <string_view>

#include "api/api_context.h"
#include "http/router.h"

namespace quillory::api {

inline constexpr std::string_view kUploadsPrefix = "/uploads/";

void add_upload_endpoints(http::Router& router, ApiContext& context);

// Deletes the uploads without an account that have outlived their lifetime, records and files.
// Answers how many went.
std::size_t sweep_guest_uploads(ApiContext& context);

}  // namespace quillory::api
