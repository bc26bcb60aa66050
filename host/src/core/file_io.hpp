#pragma once
// Whole-file reads and writes with the system's error texts ("Permission denied", ...), by path
// or inside a folder already open, for callers that must not be led elsewhere by a link.

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "core/outcome.hpp"

namespace quillory {

// Owns a file descriptor and closes it when it goes.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) noexcept : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor();

  int get() const { return fd_; }
  // Closes now so that a failing close is seen; afterwards the destructor does nothing.
  bool close();

 private:
  int fd_;
};

Outcome<std::string> readWholeFile(const std::filesystem::path& path);

// Like readWholeFile, and fails when the bytes are not valid UTF-8.
Outcome<std::string> readTextFile(const std::filesystem::path& path);

// Replaces the file at path so that it holds either its old or its new bytes, never a part:
// the bytes go to a temporary file in the same folder, are flushed, and the temporary file is
// renamed over the target, which keeps its permission bits. A symbolic link is written
// through (its final target is replaced and the link stays). Missing folders are not created.
// On failure the target is untouched and no temporary file is left.
Status writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Opens an absolute folder for the *at calls below, one component at a time, refusing every
// symbolic link on the way (the system's text for a link is "Too many levels of symbolic
// links" or "Not a directory").
Outcome<FileDescriptor> openFolderWithoutLinks(const std::filesystem::path& folder);

// The entry name in folder: read without following a final link (a link reads as the
// system's ELOOP text), or replaced as writeFileAtomically does, except that a link in the way
// is replaced rather than written through.
Outcome<std::string> readWholeFileAt(const FileDescriptor& folder, const std::string& name);
Status writeFileAtomicallyAt(const FileDescriptor& folder, const std::string& name,
                             std::string_view bytes);

std::string systemErrorText(int errorNumber);
Failure lastSystemError();

}  // namespace quillory
