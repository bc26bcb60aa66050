#pragma once
#include "api/api_context.h"
#include "http/router.h"

namespace quillory::api {

// Every endpoint of the API. Each group (shares, uploads, AI and the rest as they arrive) adds
// its own from its own file.
void add_endpoints(http::Router& router, ApiContext& context);

}  // namespace quillory::api
