#pragma once
#include "api/api_context.h"
#include "http/router.h"
#include "share/share_passwords.h"

namespace quillory::share {

// GET /share/list, POST /share/create, /share/properties, /share/delete (the owner's, proven by
// the token alone), POST /share/get, /share/update, /share/poll and /share/presence (anyone
// holding the link, as far as it allows) and the page /share/view.
void add_share_endpoints(http::Router& router, api::ApiContext& context, GuessLimits limits = {});

}  // namespace quillory::share
