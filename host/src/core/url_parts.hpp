#pragma once
// The few parts of a URL the host decides on. URLs here come from page script and documents, so
// these read the text strictly and never repair it: what they cannot read counts as foreign.

#include <string>
#include <string_view>

namespace quillory {

// The scheme in lower case, or "" when the text does not begin with one (RFC 3986).
std::string urlScheme(std::string_view url);

// Whether the URL is on the application's own origin (identity::kAssetOrigin): that scheme and
// host in any case, with no user, no port and nothing but a path, query or fragment after it.
bool isApplicationUrl(std::string_view url);

}  // namespace quillory
