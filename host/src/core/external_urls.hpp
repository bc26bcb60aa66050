#pragma once
// Which URLs may be handed to the desktop's default handler. Links come from documents, which
// may come from anyone, so only web and mail links pass: a file:// URL or an unusual scheme could
// make the desktop launch something the user never meant to run, and a mail link that names an
// attachment would have the mail client attach one of the user's files to a message.

#include <string>
#include <string_view>

#include "core/outcome.hpp"

namespace quillory {

// The trimmed URL when it is an http, https or mailto link and a mailto link names no
// attach or attachment field (in any case, also percent-encoded). Otherwise "url is required"
// for a blank one, or a refusal that begins "Refused to open " and says why.
Outcome<std::string> checkExternalUrl(std::string_view url);

}  // namespace quillory
