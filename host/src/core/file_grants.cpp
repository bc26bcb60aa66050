/*
 * Keeps the chosen paths in granted_ behind mutex_ and saves them to the grants file. grant
 * resolves a choice, adds it under the lock, renders the whole set and numbers the change, then
 * writes it under writeMutex_, so an older text never replaces a newer one. allows checks the
 * configuration folder first, then the data folder, then the grants, and resolves both folders
 * again on each call.
 */
#include "core/file_grants.hpp"

#include "core/file_io.hpp"
#include "core/path_resolution.hpp"

namespace quillory {
namespace {

Outcome<std::filesystem::path> resolvedChoice(std::string_view path) {
  std::error_code error;
  const auto absolute = std::filesystem::absolute(std::filesystem::path(path), error);
  if (error) return Failure{error.message()};
  return resolveAllLinks(absolute);
}

}  // namespace

FileGrants::FileGrants(std::optional<std::filesystem::path> configFolder,
                       std::optional<std::filesystem::path> dataFolder)
    : dataFolder_(std::move(dataFolder)) {
  if (!configFolder) return;
  configFolder_ = *configFolder;
  grantsFile_ = *configFolder / kFileGrantsFileName;
  // A missing or unreadable grants file, or one that is not valid UTF-8, leaves granted_ as it was
  // constructed.
  if (const auto text = readTextFile(*grantsFile_)) granted_ = GrantedPaths::parse(*text);
}

void FileGrants::grant(std::string_view path) {
  const auto chosen = resolvedChoice(path);
  if (!chosen) return;
  std::string text;
  std::uint64_t change = 0;
  {
    const std::lock_guard lock(mutex_);
    // When add reports no change, nothing is rendered or written.
    if (!granted_.add(*chosen)) return;
    text = granted_.render();
    change = ++changes_;
  }
  if (!grantsFile_) return;
  const std::lock_guard lock(writeMutex_);
  // A later grant's text holds this one's too; an older text must not overwrite it.
  if (change < written_) return;
  std::error_code ignored;
  std::filesystem::create_directories(grantsFile_->parent_path(), ignored);
  // A grant that cannot be saved still holds for this run.
  if (writeFileAtomically(*grantsFile_, text)) written_ = change;
}

bool FileGrants::allows(const std::filesystem::path& resolved) const {
  if (configFolder_) {
    if (const auto config = resolveAllLinks(*configFolder_);
        config && isWithinFolder(resolved, *config)) {
      return false;
    }
  }
  if (dataFolder_) {
    if (const auto data = resolveAllLinks(*dataFolder_); data && isWithinFolder(resolved, *data)) {
      return true;
    }
  }
  const std::lock_guard lock(mutex_);
  return granted_.covers(resolved);
}

bool FileGrants::enclosesConfiguration(const std::filesystem::path& resolved) const {
  if (!configFolder_) return false;
  const auto config = resolveAllLinks(*configFolder_);
  return config && isWithinFolder(*config, resolved);
}

}  // namespace quillory
