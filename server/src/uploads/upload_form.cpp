/*
 * Turns a multipart upload body stored on disk into an UploadForm. read_upload_form feeds the body
 * in 64 KiB chunks to a MultipartReader, which calls FormSink for each part. FormSink writes file
 * parts straight into incoming files and keeps text fields in memory, checking the file-count,
 * per-file and per-field limits as the bytes arrive. A MultipartError becomes a 400 FormRefusal.
 * On any throw the sink and its form are destroyed, and each IncomingFile deletes its partial
 * file.
 */
#include "uploads/upload_form.h"

#include <array>
#include <cstdio>
#include <memory>
#include <optional>

#include "uploads/multipart_reader.h"

namespace quillory::uploads {
namespace {

constexpr std::size_t kReadBytes = 64 * 1024;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

class FormSink final : public PartSink {
 public:
  FormSink(const FormLimits& limits, const UploadFolder& folder)
      : limits_(limits), folder_(folder) {}

  void begin_part(const PartHeader& header) override {
    // Only parts named kFilesField that carry a filename are stored. Setting output_ is what
    // routes part_data to disk.
    if (header.name == kFilesField && header.filename) {
      if (form_.files.size() >= limits_.files) {
        throw FormRefusal(
            413, "At most " + std::to_string(limits_.files) + " files can be uploaded at once");
      }
      // The ReceivedFile is pushed before the fopen, so even when the open fails its IncomingFile
      // still owns and deletes the path.
      form_.files.push_back(ReceivedFile{*header.filename, 0, folder_.new_incoming()});
      // "x": a name that exists already is an error rather than a file opened twice.
      output_.reset(std::fopen(form_.files.back().file.path().c_str(), "wbx"));
      if (!output_) throw std::runtime_error("cannot create a file for an upload");
    } else if (!header.filename) {
      if (form_.fields.size() >= kMaxTextFields) {
        throw FormRefusal(400,
                          "The form has more than " + std::to_string(kMaxTextFields) + " fields");
      }
      // operator[] creates a missing field, and clear makes the last part with a repeated name
      // win. The count check above counts distinct names, so once 32 exist, even a repeat of an
      // existing name is refused.
      text_ = &form_.fields[header.name];
      text_->clear();
    }
    // Files under any other field are read past and dropped.
  }

  void part_data(std::string_view bytes) override {
    if (output_) {
      auto& received = form_.files.back();
      // Comparing against the room left avoids an overflowing sum; e.g. with a limit of 100 and 90
      // received, a 20-byte piece gives 20 > 10 and is refused before any byte is written.
      if (bytes.size() > limits_.file_bytes - received.size) {
        throw FormRefusal(413, "File \"" + received.original_name +
                                   "\" is larger than the limit of " +
                                   std::to_string(limits_.file_bytes) + " bytes");
      }
      if (std::fwrite(bytes.data(), 1, bytes.size(), output_.get()) != bytes.size()) {
        throw std::runtime_error("cannot write an upload to disk");
      }
      received.size += bytes.size();
    } else if (text_) {
      // Uses the same room-left check; text_->size() never exceeds kMaxTextFieldBytes, so the
      // subtraction cannot wrap.
      if (bytes.size() > kMaxTextFieldBytes - text_->size()) {
        throw FormRefusal(
            400, "A form field is longer than " + std::to_string(kMaxTextFieldBytes) + " bytes");
      }
      text_->append(bytes);
    }
  }

  void end_part() override {
    // release hands the FILE to fclose so the handle does not close it a second time. fclose's
    // result catches a write that fails only when buffers are flushed.
    if (output_ && std::fclose(output_.release()) != 0) {
      throw std::runtime_error("cannot write an upload to disk");
    }
    // Clearing text_ keeps the data of a later dropped file part from being appended to this
    // field.
    text_ = nullptr;
  }

  // Moves the form out, so it is meant to be called once, after finish.
  UploadForm take() { return std::move(form_); }

 private:
  const FormLimits& limits_;
  const UploadFolder& folder_;
  UploadForm form_;
  FileHandle output_;
  std::string* text_ = nullptr;
};

}  // namespace

UploadForm read_upload_form(const std::filesystem::path& body, std::string_view content_type,
                            const FormLimits& limits, const UploadFolder& folder) {
  const auto boundary = form_boundary(content_type);
  if (!boundary) {
    throw FormRefusal(400, "Uploads must be sent as multipart/form-data with a boundary");
  }
  const FileHandle input(std::fopen(body.c_str(), "rb"));
  if (!input) throw std::runtime_error("cannot read a received upload");
  MultipartReader reader(*boundary);
  FormSink sink(limits, folder);
  std::array<char, kReadBytes> chunk{};
  try {
    for (;;) {
      const std::size_t read = std::fread(chunk.data(), 1, chunk.size(), input.get());
      // fread returns 0 both at end of file and on error; the ferror check after the loop tells
      // the two apart.
      if (read == 0) break;
      reader.feed(std::string_view(chunk.data(), read), sink);
    }
    if (std::ferror(input.get())) throw std::runtime_error("cannot read a received upload");
    // Throws unless the closing boundary was read, so a body cut short is refused even when every
    // chunk was fed without error.
    reader.finish();
  } catch (const MultipartError& error) {
    throw FormRefusal(400, std::string("Malformed upload: ") + error.what());
  }
  return sink.take();
}

}  // namespace quillory::uploads
