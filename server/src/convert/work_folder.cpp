/*
 * Creates a folder under the parent, named by a fresh token plus ".convert" and open only to its
 * owner, and removes the whole tree on destruction, ignoring any error.
 */
#include "convert/work_folder.h"

#include <sys/stat.h>

#include <system_error>

#include "auth/tokens.h"

namespace quillory::convert {

WorkFolder::WorkFolder(const std::filesystem::path& parent)
    : path_(parent / (auth::new_token() + ".convert")) {
  std::filesystem::create_directory(path_);
  ::chmod(path_.c_str(), S_IRWXU);
}

WorkFolder::~WorkFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace quillory::convert
