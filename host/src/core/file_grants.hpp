#pragma once
// Which paths the file commands may act on: the program's own data folder, and the files and
// folders the user chose, remembered across runs in the grants file of the configuration folder
// (where page script cannot write). Shared by every worker thread. Commands ask through FileGate,
// which resolves a path once and acts on what it checked.

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string_view>

#include "core/granted_paths.hpp"

namespace quillory {

class FileGrants {
 public:
  // Reads the grants file when there is one; without a configuration folder grants last only
  // while the program runs.
  FileGrants(std::optional<std::filesystem::path> configFolder,
             std::optional<std::filesystem::path> dataFolder);
  FileGrants(const FileGrants&) = delete;
  FileGrants& operator=(const FileGrants&) = delete;

  // Records that the user chose path (relative paths are taken from the working folder) and
  // saves the grants file. Symbolic links are resolved first, so the grant names what the
  // user's choice named at that moment.
  void grant(std::string_view path);

  // Whether a resolved absolute path (FileGate resolves it) lies in the data folder or under a
  // grant. Nothing in the configuration folder is, even under a chosen folder: a page that could
  // write there could grant itself everything at the next start.
  bool allows(const std::filesystem::path& resolved) const;
  // Whether moving or removing the entry at resolved would take the configuration folder along
  // (a chosen home folder holds it), which would let a page put a folder of its own there.
  bool enclosesConfiguration(const std::filesystem::path& resolved) const;

 private:
  std::optional<std::filesystem::path> configFolder_;
  std::optional<std::filesystem::path> grantsFile_;
  std::optional<std::filesystem::path> dataFolder_;
  mutable std::mutex mutex_;
  GrantedPaths granted_;
  std::uint64_t changes_ = 0;
  // Writes of the file are serialised apart from mutex_, so checks never wait for the disk.
  std::mutex writeMutex_;
  std::uint64_t written_ = 0;
};

}  // namespace quillory
