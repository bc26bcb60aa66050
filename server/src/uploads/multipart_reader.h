#pragma once
// A streaming reader of multipart/form-data bodies. Bytes are fed in pieces of any size and each
// part's content is handed on as it arrives, so a body of any length passes through a buffer of
// bounded size. Everything it buffers is bounded: a part's header block, and the few bytes that
// might begin a boundary.
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quillory::uploads {

// The body breaks the multipart syntax; the message says where, for the client.
class MultipartError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PartHeader {
  std::string name;                     // the form field's name
  std::optional<std::string> filename;  // present for file fields, as sent (may be empty)
  std::string content_type;             // as sent, empty when absent
};

// Receives a body's parts in order: begin, any number of data pieces, end.
class PartSink {
 public:
  virtual ~PartSink() = default;
  virtual void begin_part(const PartHeader& header) = 0;
  virtual void part_data(std::string_view bytes) = 0;
  virtual void end_part() = 0;
};

inline constexpr std::size_t kMaxBoundaryBytes = 70;
inline constexpr std::size_t kMaxPartHeaderBytes = 8 * 1024;

// The boundary parameter of a multipart/form-data Content-Type, or nothing when the type is
// another or the boundary is missing or longer than the syntax allows.
std::optional<std::string> form_boundary(std::string_view content_type);

class MultipartReader {
 public:
  explicit MultipartReader(std::string_view boundary);

  // Throws MultipartError at the first byte that breaks the syntax; exceptions of the sink pass
  // through. After a throw the reader must not be fed again.
  void feed(std::string_view bytes, PartSink& sink);
  // The end of the body: throws MultipartError unless the closing boundary has been read.
  void finish() const;

 private:
  enum class State { preamble, after_boundary, headers, content, done };
  void step(PartSink& sink);

  std::string delimiter_;  // CRLF "--" boundary
  std::string pending_;
  State state_ = State::preamble;
  bool progress_ = true;
};

}  // namespace quillory::uploads
