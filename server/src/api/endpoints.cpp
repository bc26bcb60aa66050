/*
 * Registers the API's endpoint groups on one router, each group adding its own routes, all of them
 * sharing one context.
 */
#include "api/endpoints.h"

#include "api/auth_api.h"
#include "api/files_api.h"
#include "api/history_api.h"
#include "api/uploads_api.h"
#include "share/share_api.h"

namespace quillory::api {

void add_endpoints(http::Router& router, ApiContext& context) {
  add_auth_endpoints(router, context);
  add_files_endpoints(router, context);
  add_history_endpoints(router, context);
  add_upload_endpoints(router, context);
  share::add_share_endpoints(router, context);
}

}  // namespace quillory::api
