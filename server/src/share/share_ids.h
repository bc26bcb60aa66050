#pragma once
// Share ids are the capability a link hands out: whoever knows one may open the share (subject
// to its passwords), so they are random and long enough that guessing one is hopeless.
#include <string>
#include <string_view>

namespace quillory::share {

// 128 random bits in URL-safe base64 without padding: 22 characters of A-Z a-z 0-9 - _.
std::string new_share_id();

// Whether the text has the shape of a share id; anything else is refused before any lookup.
bool is_share_id(std::string_view text);

}  // namespace quillory::share
