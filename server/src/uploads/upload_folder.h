#pragma once
// Where uploaded files live: `files/` under the folder, each under its stored name, and
// `incoming/` for bodies and files still being received, which a start empties.
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace quillory::uploads {

// A file in incoming/ that is deleted with this object unless it was moved into place.
class IncomingFile {
 public:
  explicit IncomingFile(std::filesystem::path path) : path_(std::move(path)) {}
  ~IncomingFile();
  IncomingFile(IncomingFile&& other) noexcept : path_(std::exchange(other.path_, {})) {}
  IncomingFile& operator=(IncomingFile&&) = delete;
  IncomingFile(const IncomingFile&) = delete;
  IncomingFile& operator=(const IncomingFile&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Gives the file up: it is no longer deleted here.
  void release() { path_.clear(); }

 private:
  std::filesystem::path path_;
};

class UploadFolder {
 public:
  UploadFolder() = default;  // no folder: nothing to delete, nothing to store
  explicit UploadFolder(const std::filesystem::path& root);

  // Creates the folder and its two parts when missing, and empties incoming/. Run once at start.
  void prepare() const;

  // A fresh, unused path in incoming/ (the file is not created).
  IncomingFile new_incoming() const;
  const std::filesystem::path& incoming() const { return incoming_; }

  // The path of a stored file. Throws std::invalid_argument for anything but a stored name.
  std::filesystem::path file_path(std::string_view stored_name) const;

  // Moves a received file into place under its stored name.
  void keep(IncomingFile& file, std::string_view stored_name) const;

  // Deletes stored files; a file already gone is no failure. Answers how many could not be
  // deleted.
  std::size_t remove(std::span<const std::string> stored_names) const;

 private:
  std::filesystem::path root_;
  std::filesystem::path files_;
  std::filesystem::path incoming_;
};

}  // namespace quillory::uploads
