#pragma once
// A private folder for one conversion's files, deleted with everything in it when the object
// goes. It lives below the uploads' incoming folder, on the same disk as the stored files (a
// finished PDF is moved into place, not copied), and a start of the service empties it.
#include <filesystem>

namespace quillory::convert {

class WorkFolder {
 public:
  explicit WorkFolder(const std::filesystem::path& parent);
  ~WorkFolder();
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const char* name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace quillory::convert
