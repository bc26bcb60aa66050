#pragma once
// File names chosen by page script for files the host writes into its own folder or proposes
// in the save dialog.

#include <cstdint>
#include <string>
#include <string_view>

namespace quillory {

// The final component of name when there is one, valid and not blank (kept exactly, spaces
// included), so that directory parts and ".." never leave the target folder; otherwise
// "local-<nowMs>.md". A negative clock counts as 0.
std::string sanitizeFileName(std::string_view name, std::int64_t nowMs);

}  // namespace quillory
