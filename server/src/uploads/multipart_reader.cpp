/*
 * Reads a multipart/form-data body in pieces of any size. feed appends each piece to pending_ and
 * calls step until a call moves no further. step runs a state machine: preamble, after_boundary,
 * then headers and content for each part, and done after the closing boundary. Header blocks go
 * through parse_part_header and split_parameters, and the sink receives begin_part, part_data and
 * end_part in that order for each part. finish must be called after the last feed to confirm that
 * the closing boundary was reached.
 */
#include "uploads/multipart_reader.h"

#include <algorithm>
#include <cctype>

namespace quillory::uploads {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kBlankLine = "\r\n\r\n";

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool same_letters(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// Splits "value; key=value; key="quoted \" value"" into its first value and then each
// parameter, calling `on_parameter(key, value)` with quotes and escapes removed.
template <class OnParameter>
std::string_view split_parameters(std::string_view text, OnParameter on_parameter) {
  // When there is no ';', find returns npos, so the min clamps it and the whole text becomes the
  // first value.
  const std::size_t first_end = std::min(text.find(';'), text.size());
  const std::string_view first = trimmed(text.substr(0, first_end));
  text.remove_prefix(first_end);
  while (!text.empty()) {
    text.remove_prefix(1);  // the ';'
    const std::size_t equals = text.find('=');
    // A parameter without '=' ends parsing, and the rest of the text is ignored.
    if (equals == std::string_view::npos) break;
    const std::string_view key = trimmed(text.substr(0, equals));
    text = trimmed(text.substr(equals + 1));
    std::string value;
    if (!text.empty() && text.front() == '"') {
      std::size_t at = 1;
      for (; at < text.size() && text[at] != '"'; ++at) {
        // A backslash is dropped and the byte after it is kept as is, so a\"b yields a"b.
        if (text[at] == '\\' && at + 1 < text.size()) ++at;
        value += text[at];
      }
      if (at >= text.size()) throw MultipartError("A part header has an unclosed quoted value");
      text.remove_prefix(at + 1);
      // Whatever follows the closing quote, up to the next ';', is discarded.
      text.remove_prefix(std::min(text.find(';'), text.size()));
    } else {
      const std::size_t end = std::min(text.find(';'), text.size());
      value = trimmed(text.substr(0, end));
      text.remove_prefix(end);
    }
    on_parameter(key, std::move(value));
  }
  return first;
}

PartHeader parse_part_header(std::string_view block) {
  PartHeader header;
  bool has_disposition = false;
  bool has_name = false;
  while (!block.empty()) {
    const std::size_t end = std::min(block.find(kLineEnd), block.size());
    const std::string_view line = block.substr(0, end);
    // The last line may lack a line end; the min keeps the removal inside the block.
    block.remove_prefix(std::min(end + kLineEnd.size(), block.size()));
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) throw MultipartError("A part header line has no colon");
    const std::string_view field = trimmed(line.substr(0, colon));
    const std::string_view value = trimmed(line.substr(colon + 1));
    if (same_letters(field, "Content-Disposition")) {
      has_disposition = true;
      // Only name and filename are kept; a repeated key overwrites the earlier value.
      const auto kind = split_parameters(value, [&](std::string_view key, std::string text) {
        if (same_letters(key, "name")) {
          header.name = std::move(text);
          has_name = true;
        } else if (same_letters(key, "filename")) {
          header.filename = std::move(text);
        }
      });
      if (!same_letters(kind, "form-data")) {
        throw MultipartError("A part is not form data (Content-Disposition: form-data)");
      }
    } else if (same_letters(field, "Content-Type")) {
      header.content_type = value;
    }
  }
  if (!has_disposition || !has_name) throw MultipartError("A part has no form field name");
  return header;
}

}  // namespace

std::optional<std::string> form_boundary(std::string_view content_type) {
  std::optional<std::string> boundary;
  const auto type = split_parameters(content_type, [&](std::string_view key, std::string value) {
    if (same_letters(key, "boundary")) boundary = std::move(value);
  });
  if (!same_letters(type, "multipart/form-data")) return std::nullopt;
  // An empty boundary or one longer than kMaxBoundaryBytes is treated as no boundary.
  if (!boundary || boundary->empty() || boundary->size() > kMaxBoundaryBytes) return std::nullopt;
  return boundary;
}

MultipartReader::MultipartReader(std::string_view boundary)
    : delimiter_("\r\n--" + std::string(boundary)), pending_(kLineEnd) {}

void MultipartReader::feed(std::string_view bytes, PartSink& sink) {
  pending_.append(bytes);
  // step sets progress_ only when it changed state; it returns without it when more bytes are
  // needed.
  do {
    progress_ = false;
    step(sink);
  } while (progress_);
}

void MultipartReader::step(PartSink& sink) {
  // Bytes that may be the start of a delimiter split across two pieces stay buffered.
  const std::size_t undecided = delimiter_.size() - 1;
  switch (state_) {
    case State::preamble: {
      const std::size_t at = pending_.find(delimiter_);
      if (at == std::string::npos) {
        // The tail is kept in case a delimiter starts there: boundary "xyz" gives a 7-byte
        // delimiter, so the last 6 bytes stay.
        if (pending_.size() > undecided) pending_.erase(0, pending_.size() - undecided);
        return;
      }
      pending_.erase(0, at + delimiter_.size());
      state_ = State::after_boundary;
      break;
    }
    case State::after_boundary: {
      // Two bytes are needed to tell "--" apart from "\r\n".
      if (pending_.size() < 2) return;
      if (pending_.starts_with("--")) {
        state_ = State::done;
      } else if (pending_.starts_with(kLineEnd)) {
        // The line end is left in place: it ends an empty header block.
        state_ = State::headers;
      } else {
        throw MultipartError("A boundary is followed by something other than a line end");
      }
      break;
    }
    case State::headers: {
      const std::size_t end = pending_.find(kBlankLine);
      // The limit is also checked before a blank line arrives, so an endless header throws once
      // the buffer passes it.
      if (std::min(end, pending_.size()) > kMaxPartHeaderBytes) {
        throw MultipartError("A part header is longer than " + std::to_string(kMaxPartHeaderBytes) +
                             " bytes");
      }
      if (end == std::string::npos) return;
      // The header block sits between the boundary line's end and the blank line; an empty
      // block ends right where it starts.
      const std::string_view block =
          end == 0 ? std::string_view() : std::string_view(pending_).substr(2, end - 2);
      const PartHeader header = parse_part_header(block);
      pending_.erase(0, end + kBlankLine.size());
      sink.begin_part(header);
      state_ = State::content;
      break;
    }
    case State::content: {
      const std::size_t at = pending_.find(delimiter_);
      if (at == std::string::npos) {
        if (pending_.size() > undecided) {
          // All but the undecided tail go to the sink now, because the tail may begin a delimiter.
          const std::size_t ready = pending_.size() - undecided;
          sink.part_data(std::string_view(pending_).substr(0, ready));
          pending_.erase(0, ready);
        }
        return;
      }
      // An empty part produces no part_data call.
      if (at > 0) sink.part_data(std::string_view(pending_).substr(0, at));
      sink.end_part();
      // The delimiter's leading "\r\n" belongs to the boundary, so it is never passed on as part
      // data.
      pending_.erase(0, at + delimiter_.size());
      state_ = State::after_boundary;
      break;
    }
    // Bytes after the closing boundary are dropped, and progress_ stays false.
    case State::done: pending_.clear(); return;
  }
  progress_ = true;
}

void MultipartReader::finish() const {
  if (state_ != State::done) throw MultipartError("The body ends before its closing boundary");
}

}  // namespace quillory::uploads
