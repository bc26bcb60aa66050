#pragma once
// Reads an upload's multipart body, already received into a file, into its text fields and its
// files, each file streamed into a file of its own: memory stays flat whatever the sizes.
#include <cstdint>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "uploads/upload_folder.h"

namespace quillory::uploads {

// The field that carries the files.
inline constexpr std::string_view kFilesField = "files[]";
inline constexpr std::size_t kMaxTextFieldBytes = 4 * 1024;
inline constexpr std::size_t kMaxTextFields = 32;

struct FormLimits {
  std::uint64_t file_bytes = 0;  // per file
  std::size_t files = 0;         // per request
};

// A body refused: `status` is the HTTP status (400 malformed, 413 past a limit), the message is
// for the client.
class FormRefusal : public std::runtime_error {
 public:
  FormRefusal(int status, const std::string& message)
      : std::runtime_error(message), status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

struct ReceivedFile {
  std::string original_name;  // as sent
  std::uint64_t size = 0;
  IncomingFile file;
};

struct UploadForm {
  std::map<std::string, std::string, std::less<>> fields;
  std::vector<ReceivedFile> files;
};

// Throws FormRefusal; the files received so far are deleted then.
UploadForm read_upload_form(const std::filesystem::path& body, std::string_view content_type,
                            const FormLimits& limits, const UploadFolder& folder);

}  // namespace quillory::uploads
