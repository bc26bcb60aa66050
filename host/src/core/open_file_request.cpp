/*
 * Picks the file to open from the command-line arguments and holds it under a mutex until the page
 * asks for it. store and take share the one optional: each take returns whatever was stored since
 * the last take and leaves the slot empty, so a stored path is handed out once.
 */
#include "core/open_file_request.hpp"

#include <utility>

#include "core/utf8.hpp"

namespace quillory {

std::optional<std::string> scanOpenFileArguments(
    std::span<const std::string> arguments,
    const std::optional<std::filesystem::path>& ownExecutable) {
  for (const auto& argument : arguments) {
    if (argument.empty() || argument.starts_with("--")) continue;
    const std::filesystem::path candidate(argument);
    if (ownExecutable && candidate == *ownExecutable) continue;
    std::error_code error;
    if (!std::filesystem::is_regular_file(candidate, error)) continue;
    const auto canonical = std::filesystem::canonical(candidate, error);
    // When canonical fails, the argument is kept as written; either way, bytes that are not UTF-8
    // become U+FFFD so the path can travel as JSON.
    return toValidUtf8Lossy(error ? argument : canonical.native());
  }
  return std::nullopt;
}

void PendingOpenFilePath::store(std::string path) {
  const std::scoped_lock lock(mutex_);
  path_ = std::move(path);
}

std::optional<std::string> PendingOpenFilePath::take() {
  const std::scoped_lock lock(mutex_);
  return std::exchange(path_, std::nullopt);
}

}  // namespace quillory
