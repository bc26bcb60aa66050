#pragma once
#include "api/api_context.h"
#include "api/request_fields.h"
#include "http/router.h"

namespace quillory::api {

// GET /files, GET /files/content, POST /files/save, POST /files/delete.
void add_files_endpoints(http::Router& router, ApiContext& context);

// The `filename` field, checked; throws a 400 Rejection saying what is wrong with it.
std::string checked_file_name(const RequestFields& fields);

}  // namespace quillory::api
