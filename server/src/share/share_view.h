#pragma once
#include "api/api_context.h"
#include "http/router.h"
#include "share/share_passwords.h"

namespace quillory::share {

// The service's own page for a share, /share/view?share_id=...: for a protected share a password
// form first, posted back to the same address; the document only after the right password.
void add_share_view(http::Router& router, api::ApiContext& context, GuessLimits limits);

}  // namespace quillory::share
