/*
 * Streams JSON into one string. Escaping copies runs of ordinary bytes whole and rewrites only
 * quotes, backslashes and control bytes. JsonWriter keeps a flag per open container that
 * beforeValue reads to place commas. A key sets afterKey_, so the value that follows skips the
 * comma step, because the key already took that member's place.
 */
#include "json_writer.h"

#include <array>
#include <cstdio>

namespace quillory::engine {

namespace {

// Built at compile time; bytes 0x80 and above stay false, so UTF-8 sequences pass through
// unescaped.
constexpr std::array<bool, 256> kNeedsEscape = [] {
  std::array<bool, 256> table{};
  for (int c = 0; c < 0x20; ++c) table[c] = true;
  table['"'] = true;
  table['\\'] = true;
  return table;
}();

bool needsEscape(char c) { return kNeedsEscape[static_cast<unsigned char>(c)]; }

void appendEscaped(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::size_t plainFrom = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (!needsEscape(c)) continue;
    // Runs of bytes that need no escape are appended in one piece; plainFrom marks where the
    // pending run starts, and the append after the loop flushes the last run.
    out.append(text.substr(plainFrom, i - plainFrom));
    plainFrom = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        out += "\\u00";
        out += kHex[(c >> 4) & 0xF];
        out += kHex[c & 0xF];
    }
  }
  out.append(text.substr(plainFrom));
}

}  // namespace

std::string jsonEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  appendEscaped(out, text);
  return out;
}

std::string formatNumber(double value) {
  char buffer[32];
  const int length = std::snprintf(buffer, sizeof buffer, "%.6g", value);
  return std::string(buffer, static_cast<std::size_t>(length));
}

JsonWriter& JsonWriter::beginObject() {
  open('{');
  return *this;
}

JsonWriter& JsonWriter::endObject() {
  close('}');
  return *this;
}

JsonWriter& JsonWriter::beginArray() {
  open('[');
  return *this;
}

JsonWriter& JsonWriter::endArray() {
  close(']');
  return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
  beforeValue();
  out_ += '"';
  appendEscaped(out_, name);
  out_ += "\":";
  afterKey_ = true;
  return *this;
}

JsonWriter& JsonWriter::string(std::string_view text) {
  beforeValue();
  out_ += '"';
  appendEscaped(out_, text);
  out_ += '"';
  return *this;
}

JsonWriter& JsonWriter::integer(std::int64_t number) {
  beforeValue();
  out_ += std::to_string(number);
  return *this;
}

JsonWriter& JsonWriter::boolean(bool flag) {
  beforeValue();
  out_ += flag ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::real(double number) {
  beforeValue();
  out_ += formatNumber(number);
  return *this;
}

JsonWriter& JsonWriter::stringArray(const std::vector<std::string_view>& texts) {
  beginArray();
  for (std::string_view text : texts) string(text);
  return endArray();
}

std::string JsonWriter::take() {
  hasValue_.clear();
  afterKey_ = false;
  std::string written = std::move(out_);
  // A moved-from string is valid but unspecified, so it is cleared before the writer is reused.
  out_.clear();
  return written;
}

void JsonWriter::beforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  // Top-level values get no comma. For {"a":1,"b":2}, key "a" finds false and sets it, 1 follows a
  // key and skips this step, and key "b" finds true and writes the comma.
  if (!hasValue_.empty()) {
    if (hasValue_.back()) out_ += ',';
    hasValue_.back() = true;
  }
}

void JsonWriter::open(char bracket) {
  beforeValue();
  out_ += bracket;
  hasValue_.push_back(false);
}

void JsonWriter::close(char bracket) {
  out_ += bracket;
  hasValue_.pop_back();
}

}  // namespace quillory::engine
