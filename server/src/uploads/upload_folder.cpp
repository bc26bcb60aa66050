/*
 * Manages the files/ and incoming/ directories under one root. new_incoming names a fresh .part
 * path from auth::new_token, keep renames it into files/ under a stored name, and IncomingFile
 * deletes any file that was never kept. Every path into files/ goes through file_path, which
 * throws for any name is_stored_name rejects.
 */
#include "uploads/upload_folder.h"

#include <sys/stat.h>

#include <stdexcept>
#include <system_error>

#include "auth/tokens.h"
#include "uploads/stored_names.h"

namespace quillory::uploads {

IncomingFile::~IncomingFile() {
  // A released or moved-from file has an empty path and nothing to delete. Errors are swallowed so
  // that the destructor cannot throw.
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
}

UploadFolder::UploadFolder(const std::filesystem::path& root)
    : root_(root), files_(root / "files"), incoming_(root / "incoming") {}

void UploadFolder::prepare() const {
  std::filesystem::create_directories(files_);
  // Bodies left by a stop in the middle of an upload belong to no request any more.
  std::filesystem::remove_all(incoming_);
  std::filesystem::create_directories(incoming_);
  ::chmod(root_.c_str(), S_IRWXU);
}

IncomingFile UploadFolder::new_incoming() const {
  return IncomingFile(incoming_ / (auth::new_token() + ".part"));
}

std::filesystem::path UploadFolder::file_path(std::string_view stored_name) const {
  if (!is_stored_name(stored_name)) throw std::invalid_argument("not a stored upload name");
  return files_ / std::string(stored_name);
}

void UploadFolder::keep(IncomingFile& file, std::string_view stored_name) const {
  // release runs only after the rename succeeds, so if file_path or rename throws, the destructor
  // still deletes the incoming file.
  std::filesystem::rename(file.path(), file_path(stored_name));
  file.release();
}

std::size_t UploadFolder::remove(std::span<const std::string> stored_names) const {
  std::size_t failed = 0;
  for (const auto& name : stored_names) {
    std::error_code error;
    // Removing with an error_code reports no error for a file that is already gone, so only real
    // failures are counted. An invalid name still throws from file_path.
    std::filesystem::remove(file_path(name), error);
    if (error) ++failed;
  }
  return failed;
}

}  // namespace quillory::uploads
