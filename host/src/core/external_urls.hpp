#pragma once
// Which URLs page script may hand to the desktop's default handler. Links come from documents,
// which may come from anyone, so only web and mail links pass: a file:// URL or an unusual scheme
// could make the desktop launch something the user never meant to run.

#include <string>
#include <string_view>

#include "core/outcome.hpp"

namespace quillory {

// The trimmed URL, or "url is required" for a blank one, or a refusal naming its scheme.
Outcome<std::string> checkExternalUrl(std::string_view url);

}  // namespace quillory
