#pragma once
// How a request's end is found, checked before any of its body is read. A front proxy and this
// service must agree on where each request ends; where a request allows two readings, what one
// side takes for body the other may take for a second request. So anything beyond the plain
// forms is refused, and the connection is closed after the answer.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quillory::http {

struct FramingRefusal {
  int status = 400;
  std::string message;
};

// The values of a request's Transfer-Encoding fields, in order (none when it has no such
// field). Nothing when the framing is acceptable: no transfer coding, or exactly "chunked" (any
// letter case). A list that does not end in a single "chunked" gives 400, since the body's end
// cannot be found; other codings before it ("gzip, chunked") give 501.
std::optional<FramingRefusal> transfer_coding_refusal(std::span<const std::string_view> values);

// Whether a header block (request line and fields, as received) continues a field on the next
// line (obsolete line folding: a line that starts with a space or a tab).
bool has_folded_line(std::string_view header);

}  // namespace quillory::http
