#pragma once
// A streaming JSON writer for the large answers (document lists, version lists), where building
// a JSON tree first and escaping it byte by byte would dominate the request's cost. Strings must
// be valid UTF-8, which every stored text is: it arrived inside parsed JSON or was validated.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillory::http {

class JsonWriter {
 public:
  JsonWriter& begin_object();
  JsonWriter& end_object();
  JsonWriter& begin_array();
  JsonWriter& end_array();
  JsonWriter& key(std::string_view name);
  JsonWriter& value(std::string_view text);
  JsonWriter& value(std::int64_t number);

  // The text written so far; the writer is empty afterwards.
  std::string take();

 private:
  void before_value();
  JsonWriter& open(char bracket);
  JsonWriter& close(char bracket);

  std::string out_;
  std::vector<bool> first_in_level_;
  bool after_key_ = false;
};

// Appends `text` as a quoted JSON string.
void append_json_string(std::string& out, std::string_view text);

}  // namespace quillory::http
