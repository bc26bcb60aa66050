#pragma once
// Whole-file reads and writes with the system's error texts ("Permission denied", ...).

#include <filesystem>
#include <string>
#include <string_view>

#include "core/outcome.hpp"

namespace quillory {

Outcome<std::string> readWholeFile(const std::filesystem::path& path);

// Like readWholeFile, and fails when the bytes are not valid UTF-8.
Outcome<std::string> readTextFile(const std::filesystem::path& path);

// Replaces the file at path so that it holds either its old or its new bytes, never a part:
// the bytes go to a temporary file in the same folder, are flushed, and the temporary file is
// renamed over the target, which keeps its permission bits. A symbolic link is written
// through (its final target is replaced and the link stays). Missing folders are not created.
// On failure the target is untouched and no temporary file is left.
Status writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

std::string systemErrorText(int errorNumber);

}  // namespace quillory
