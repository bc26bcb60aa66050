#include "core/file_grants.hpp"

#include <string>

#include "core/file_io.hpp"
#include "core/file_scope.hpp"

namespace quillory {
namespace {

Outcome<std::filesystem::path> resolved(std::string_view path) {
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
  grantsFile_ = *configFolder / kFileGrantsFileName;
  if (const auto text = readTextFile(*grantsFile_)) granted_ = GrantedPaths::parse(*text);
}

void FileGrants::grant(std::string_view path) {
  const auto chosen = resolved(path);
  if (!chosen) return;
  std::string text;
  std::uint64_t change = 0;
  {
    const std::lock_guard lock(mutex_);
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

Status FileGrants::check(std::string_view path) const {
  const auto requested = resolved(path);
  if (!requested) return requested.failure();
  const Failure refused{"Refused: " + std::string(path) + " was not chosen by the user"};
  // The grants file itself stays out of reach even when a folder above it was chosen.
  if (grantsFile_) {
    if (const auto file = resolveAllLinks(*grantsFile_); file && *requested == *file)
      return refused;
  }
  if (dataFolder_) {
    if (const auto data = resolveAllLinks(*dataFolder_);
        data && isWithinFolder(*requested, *data)) {
      return succeeded();
    }
  }
  const std::lock_guard lock(mutex_);
  if (granted_.covers(*requested)) return succeeded();
  return refused;
}

}  // namespace quillory
