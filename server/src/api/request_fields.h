#pragma once
// The named fields of a request, from a POST's JSON object, a GET's query or an upload's form
// fields, read the same way.
// Every accessor either returns a value of the right type or throws a 400 Rejection naming the
// field.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <nlohmann/json.hpp>

#include "http/request.h"

namespace quillory::api {

// How deeply a POST body's arrays and objects may nest. Far beyond what clients send (the web UI
// sends flat objects; a folder marker sent as an object is two levels deep), and shallow enough
// that writing a value back out as JSON, which recurses, never runs out of stack.
inline constexpr int kMaxJsonDepth = 64;

class RequestFields {
 public:
  // Throws a 400 Rejection when a POST body is not a JSON object or nests deeper than
  // kMaxJsonDepth.
  static RequestFields of(const http::Request& request);
  // Fields that are all texts: a query, or the text fields of a multipart form.
  using Texts = std::map<std::string, std::string, std::less<>>;
  static RequestFields of_texts(const Texts& texts);

  bool has(std::string_view name) const;
  // A JSON boolean; false when missing or null.
  bool truth(std::string_view name) const;
  std::string text(std::string_view name) const;
  std::optional<std::string> optional_text(std::string_view name) const;
  // A string as it is, or a JSON object as its compact JSON text (clients may send a folder
  // marker's {"meta":"folder"} either way).
  std::string text_or_object(std::string_view name) const;
  // A JSON object as it is; an empty object when the field is absent.
  nlohmann::json optional_object(std::string_view name) const;
  // A JSON integer or a string of decimal digits, at least `minimum`.
  std::int64_t whole_number(std::string_view name, std::int64_t minimum) const;
  // A JSON array of strings; an empty list when the field is missing.
  std::vector<std::string> texts(std::string_view name) const;
  // A JSON array of such numbers.
  std::vector<std::int64_t> whole_numbers(std::string_view name, std::int64_t minimum) const;

 private:
  explicit RequestFields(nlohmann::json object) : object_(std::move(object)) {}
  const nlohmann::json& required(std::string_view name) const;

  nlohmann::json object_;
};

}  // namespace quillory::api
