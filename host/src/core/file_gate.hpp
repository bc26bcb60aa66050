#pragma once
// The one way a command reaches a file that page script named. The path is resolved once (made
// absolute, ".." and symbolic links resolved), the resolved path is checked against the data
// folder and the user's grants, and only that resolved path is then acted on: its folder is
// opened component by component without following any link, and the entry inside it is reached
// relative to that open folder without following a final link. A path respelled, or a link put
// in place between the check and the use, therefore leads nowhere else: the use fails instead.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_grants.hpp"
#include "core/outcome.hpp"

namespace quillory {

// What a final symbolic link means: followed for what the path names (reading, writing,
// listing), kept for operations on the directory entry itself (removing, renaming).
enum class FinalLink { follow, keep };

struct FolderEntry {
  std::string name;
  bool isDirectory;
  bool isFile;
  bool isSymlink;
};

// A path that passed the gate. Every operation reaches the checked path itself and answers the
// system's error text on failure.
class CheckedPath {
 public:
  const std::filesystem::path& resolved() const { return resolved_; }

  bool exists() const;
  Outcome<std::string> readBytes() const;
  // Like readBytes, and fails when the bytes are not valid UTF-8.
  Outcome<std::string> readText() const;
  // Atomic, as writeFileAtomically.
  Status write(std::string_view bytes) const;
  Status truncate(std::uint64_t length) const;
  // Sorted by name; kinds as a link's target has them, isSymlink for the entry itself.
  Outcome<std::vector<FolderEntry>> list() const;
  // A folder only when empty unless recursive; a recursive removal never follows a link.
  Status remove(bool recursive) const;
  Status renameTo(const CheckedPath& target) const;

 private:
  friend class FileGate;
  explicit CheckedPath(std::filesystem::path resolved) : resolved_(std::move(resolved)) {}

  std::filesystem::path resolved_;
};

class FileGate {
 public:
  // grants must outlive the gate.
  explicit FileGate(const FileGrants& grants) : grants_(grants) {}

  // requested is taken from base when relative. Fails with "Empty path", for a NUL character,
  // for a path that cannot be resolved, and with "Refused: <requested> was not chosen by the
  // user" for what the grants do not allow.
  Outcome<CheckedPath> check(std::string_view requested, const std::filesystem::path& base,
                             FinalLink finalLink = FinalLink::follow) const;

 private:
  const FileGrants& grants_;
};

}  // namespace quillory
