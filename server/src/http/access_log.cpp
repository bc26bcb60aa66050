/*
 * Builds log lines and writes them to stderr. Every field taken from outside is escaped. The time
 * stamp is added at write time, and one mutex serialises the writes, so lines from different
 * threads never interleave.
 */
#include "http/access_log.h"

#include <cstdio>
#include <ctime>
#include <mutex>

namespace quillory::http {
namespace {

// Shared by every write, whether from log_request or log_message.
std::mutex output_mutex;

void append_escaped(std::string& line, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes below 0x20, DEL, the double quote and the backslash become \xHH, so a newline becomes
    // \x0a and a quoted field cannot be closed early. Bytes from 0x80 up pass through unchanged,
    // so UTF-8 text stays readable.
    if (byte < 0x20 || byte == 0x7F || c == '"' || c == '\\') {
      line += "\\x";
      line += kHex[byte >> 4];
      line += kHex[byte & 0xF];
    } else {
      line += c;
    }
  }
}

std::string time_stamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // The milliseconds within the current second: 1234 ms past the epoch's second boundary gives
  // 234.
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  // gmtime_r, the reentrant form, because several threads stamp lines at once.
  gmtime_r(&seconds, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<int>(millis));
  return text;
}

void write_line(std::string_view line) {
  // The line is built before the lock is taken, so only the fwrite happens under it.
  const std::string stamped = time_stamp() + " " + std::string(line) + "\n";
  std::lock_guard lock(output_mutex);
  std::fwrite(stamped.data(), 1, stamped.size(), stderr);
}

}  // namespace

std::string format_log_entry(const LogEntry& entry) {
  std::string line;
  append_escaped(line, entry.client_address);
  line += " \"";
  append_escaped(line, entry.method);
  line += ' ';
  append_escaped(line, entry.path);
  line += "\" " + std::to_string(entry.status) + " " + std::to_string(entry.body_bytes) + " ";
  char duration[32];
  // The duration is in microseconds and is shown in milliseconds with one decimal: 1534 µs gives
  // "1.5ms".
  std::snprintf(duration, sizeof duration, "%.1fms",
                static_cast<double>(entry.duration.count()) / 1000.0);
  line += duration;
  // The note is quoted and appended only when there is one.
  if (!entry.note.empty()) {
    line += " \"";
    append_escaped(line, entry.note);
    line += '"';
  }
  return line;
}

void log_request(const LogEntry& entry) { write_line(format_log_entry(entry)); }

void log_message(std::string_view message) {
  std::string line;
  append_escaped(line, message);
  write_line(line);
}

}  // namespace quillory::http
