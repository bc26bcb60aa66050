#pragma once
// One line per request on stderr. It names the client, the method, the path (never the query,
// a body or a header) and the outcome, so no token or password can end up in a log.
#include <chrono>
#include <string>
#include <string_view>

namespace quillory::http {

struct LogEntry {
  std::string_view client_address;
  std::string_view method;
  std::string_view path;
  int status = 0;
  std::size_t body_bytes = 0;
  std::chrono::microseconds duration{0};
  std::string_view note;
};

// The line without its time stamp; control characters are escaped, so a request cannot forge
// extra lines.
std::string format_log_entry(const LogEntry& entry);

// Writes the line with a UTC time stamp; safe to call from any thread.
void log_request(const LogEntry& entry);

// Writes a service message (start-up, shutdown, failures outside a request).
void log_message(std::string_view message);

}  // namespace quillory::http
