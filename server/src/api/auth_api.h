#pragma once
#include "api/api_context.h"
#include "http/router.h"

namespace quillory::api {

// /auth/register, /auth/login, /auth/renew, /auth/logout, /auth/verify, /auth/change_password,
// /auth/delete_account.
void add_auth_endpoints(http::Router& router, ApiContext& context);

}  // namespace quillory::api
