/*
 * Works out the config, data and cache directories in two steps. readDirectoryEnvironment reads
 * the variables once, with the password database standing in for an unset or empty HOME.
 * userDirectoriesFor then turns those values into paths with the application identifier appended,
 * depending only on its arguments.
 */
#include "core/user_directories.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace quillory {
namespace {

std::optional<std::string> nonEmptyVariable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

std::optional<std::string> homeFromPasswordDatabase() {
  // The buffer holds the entry's strings; an entry too large for it makes getpwuid_r fail with
  // ERANGE, and the home is then unknown.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
      found->pw_dir == nullptr || *found->pw_dir == '\0') {
    return std::nullopt;
  }
  return std::string(found->pw_dir);
}

std::optional<std::filesystem::path> baseDirectory(const std::optional<std::string>& variable,
                                                   const std::optional<std::string>& home,
                                                   std::string_view fallbackUnderHome) {
  // A relative value is ignored, so XDG_DATA_HOME=data falls back to home/.local/share; an empty
  // variable was already dropped as absent.
  if (variable && std::filesystem::path(*variable).is_absolute()) return *variable;
  if (!home) return std::nullopt;
  return std::filesystem::path(*home) / fallbackUnderHome;
}

}  // namespace

DirectoryEnvironment readDirectoryEnvironment() {
  auto home = nonEmptyVariable("HOME");
  if (!home) home = homeFromPasswordDatabase();
  return {nonEmptyVariable("XDG_CONFIG_HOME"), nonEmptyVariable("XDG_DATA_HOME"),
          nonEmptyVariable("XDG_CACHE_HOME"), home};
}

UserDirectories userDirectoriesFor(const DirectoryEnvironment& environment,
                                   std::string_view applicationId) {
  auto within = [&](std::optional<std::filesystem::path> base) {
    if (base) *base /= applicationId;
    return base;
  };
  return {within(baseDirectory(environment.xdgConfigHome, environment.home, ".config")),
          within(baseDirectory(environment.xdgDataHome, environment.home, ".local/share")),
          within(baseDirectory(environment.xdgCacheHome, environment.home, ".cache"))};
}

}  // namespace quillory
