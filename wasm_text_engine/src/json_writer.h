// The engine writes its JSON answers itself, keys in the order each operation documents.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillory::engine {

// Escapes a string's bytes for a JSON string literal: the quote and the backslash get a
// backslash, \b \f \n \r \t their short forms, other bytes below 0x20 \u00XX (lower-case hex).
// All other bytes, UTF-8 sequences included, stay unchanged.
std::string jsonEscape(std::string_view text);

// The shortest form with at most six significant digits: 1, 0.5, 0.833333.
std::string formatNumber(double value);

// Appends one JSON value to a string. Containers are opened and closed explicitly; commas are
// placed automatically. Misuse (a key outside an object, unbalanced closes) is a programming
// error and is not checked.
class JsonWriter {
 public:
  JsonWriter& beginObject();
  JsonWriter& endObject();
  JsonWriter& beginArray();
  JsonWriter& endArray();
  JsonWriter& key(std::string_view name);
  JsonWriter& string(std::string_view text);
  JsonWriter& integer(std::int64_t number);
  JsonWriter& boolean(bool flag);
  JsonWriter& real(double number);
  JsonWriter& stringArray(const std::vector<std::string_view>& texts);

  // The written text; the writer is empty afterwards.
  std::string take();

 private:
  void beforeValue();
  void open(char bracket);
  void close(char bracket);

  std::string out_;
  // One entry per open container: whether a value was already written into it.
  std::vector<bool> hasValue_;
  bool afterKey_ = false;
};

}  // namespace quillory::engine
