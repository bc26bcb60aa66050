#pragma once
// The per-user directories named after the application identifier (XDG base directories).

#include <filesystem>
#include <optional>
#include <string>

namespace quillory {

// The environment values the directories are derived from, read once at start-up.
struct DirectoryEnvironment {
  std::optional<std::string> xdgConfigHome;
  std::optional<std::string> xdgDataHome;
  std::optional<std::string> xdgCacheHome;
  std::optional<std::string> home;  // $HOME, else the password database's entry
};

// Each is unavailable when neither its variable (as an absolute path) nor a home directory is
// known.
struct UserDirectories {
  std::optional<std::filesystem::path> config;
  std::optional<std::filesystem::path> data;
  std::optional<std::filesystem::path> cache;
};

DirectoryEnvironment readDirectoryEnvironment();

UserDirectories userDirectoriesFor(const DirectoryEnvironment& environment,
                                   std::string_view applicationId);

}  // namespace quillory
