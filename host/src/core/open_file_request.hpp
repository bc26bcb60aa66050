#pragma once
// A file handed to the program on its command line, kept until the page asks for it.

#include <filesystem>
#include <mutex>
#include <optional>
#include <span>
#include <string>

namespace quillory {

// The first argument (after the program name) that names an existing regular file, following
// symbolic links, as its canonical absolute path (or as given when that cannot be resolved).
// Empty arguments, "--" options and the program's own executable path are skipped.
std::optional<std::string> scanOpenFileArguments(
    std::span<const std::string> arguments,
    const std::optional<std::filesystem::path>& ownExecutable);

// Filled at most once during set-up and emptied by the first take, from any thread.
class PendingOpenFilePath {
 public:
  void store(std::string path);
  std::optional<std::string> take();

 private:
  std::mutex mutex_;
  std::optional<std::string> path_;
};

}  // namespace quillory
