#pragma once
// The files and folders the user chose (in a dialog, on the command line), which page script may
// then read and write through the file commands. A grant covers the path and everything below
// it. Kept as the text of the grants file; paths are resolved before they are granted or checked.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quillory {

inline constexpr std::string_view kFileGrantsFileName = "file-grants.json";

class GrantedPaths {
 public:
  // The oldest grants give way beyond this many, so the file stays small after years of use.
  static constexpr std::size_t kMaximumGrants = 4096;

  // Reads the grants file's text: {"grantedPaths": ["/abs/path", ...]}. Text that is not such
  // an object, and entries that are not absolute paths, grant nothing.
  static GrantedPaths parse(std::string_view text);
  // The grants file's text, oldest grant first.
  std::string render() const;

  // Adds a resolved absolute path, or makes an existing grant the newest. False when nothing
  // changed (the path was already the newest grant).
  bool add(const std::filesystem::path& resolved);
  bool covers(const std::filesystem::path& resolved) const;

 private:
  std::vector<std::filesystem::path> paths_;  // oldest first
};

}  // namespace quillory
