#pragma once
#include "api/api_context.h"
#include "http/router.h"

namespace quillory::api {

// Versions kept per document name; older ones are dropped as new ones arrive.
inline constexpr std::size_t kMaxVersionsPerDocument = 1000;

// POST /files/history/create, GET /files/history/list (a page: `offset`, `limit`; versions
// without their texts, and the `total`), GET /files/history/version (one version's text),
// POST /files/history/restore, POST /files/history/delete.
void add_history_endpoints(http::Router& router, ApiContext& context);

}  // namespace quillory::api
