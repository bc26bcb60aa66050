#pragma once
// The page's Content-Security-Policy, which the web UI's build writes as one line into
// content-security-policy.txt at the root of its output; the asset scheme sends it as a header
// with every HTML page.

#include <optional>
#include <string>
#include <string_view>

#include "core/asset_table.hpp"

namespace quillory {

inline constexpr std::string_view kContentPolicyAssetPath = "/content-security-policy.txt";

// The policy text: the file's first line without surrounding white space. Nothing when the table
// has no such file, or it is empty, unreadable or holds characters a header cannot carry.
std::optional<std::string> contentSecurityPolicy(const AssetTable& assets);

// True for the content types that get the policy: HTML documents, the only responses a policy
// governs as a page.
bool carriesContentPolicy(std::string_view mimeType);

}  // namespace quillory
