/*
 * Gathers a request's fields into one JSON object and reads typed values from it. A POST body is
 * parsed with a nesting limit and must be an object; any other method takes the query, whose
 * values are all strings, which is why whole numbers are also accepted as digit strings. Every
 * accessor treats a null field as absent and refuses a wrong type with a 400 Rejection naming the
 * field.
 */
#include "api/request_fields.h"

#include <charconv>

#include "api/rejection.h"

namespace quillory::api {
namespace {

std::string quoted(std::string_view name) { return "'" + std::string(name) + "'"; }

// Integers pass as they are, and floats only when whole: 3.0 gives 3 and 3.5 is refused. A string
// must be consumed completely by base-10 from_chars, so "-7" gives -7, while "+7", " 7", "7x" and
// digits past the int64 range are refused. Booleans and other types give nothing.
std::optional<std::int64_t> as_whole_number(const nlohmann::json& value) {
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (value.is_number_float()) {
    const double number = value.get<double>();
    if (number == static_cast<double>(static_cast<std::int64_t>(number))) {
      return static_cast<std::int64_t>(number);
    }
    return std::nullopt;
  }
  if (!value.is_string()) return std::nullopt;
  const auto& text = value.get_ref<const std::string&>();
  std::int64_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

// Parses a POST body. Values nested past the limit are discarded as the parser meets them instead
// of being built, so a hostile body never becomes a value too deep to walk.
nlohmann::json parse_body(const std::string& body) {
  using Event = nlohmann::json::parse_event_t;
  bool too_deep = false;
  // Returning false discards the value being built, and once the limit is met every later event
  // returns false as well.
  const auto within_limit = [&too_deep](int depth, Event event, nlohmann::json&) {
    if ((event == Event::object_start || event == Event::array_start) && depth >= kMaxJsonDepth) {
      too_deep = true;
    }
    return !too_deep;
  };
  // Passing false keeps parse from throwing, so malformed text comes back as a discarded value.
  auto value = nlohmann::json::parse(body, within_limit, false);
  // This is checked before is_discarded because dropping a nested value need not discard the whole
  // body. Without this check, a too-deep body could pass as an object that is silently missing
  // fields.
  if (too_deep) {
    throw Rejection(
        400, "Request body is nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
  }
  if (value.is_discarded()) throw Rejection(400, "Request body is not valid JSON");
  return value;
}

}  // namespace

RequestFields RequestFields::of(const http::Request& request) {
  if (request.method != http::Method::post) return of_texts(request.query);
  auto body = parse_body(request.body);
  if (!body.is_object()) throw Rejection(400, "Request body must be a JSON object");
  return RequestFields(std::move(body));
}

RequestFields RequestFields::of_texts(const Texts& texts) {
  nlohmann::json object = nlohmann::json::object();
  for (const auto& [name, value] : texts) object[name] = value;
  return RequestFields(std::move(object));
}

// A null counts as absent, so {"offset": null} takes the default just like a missing offset.
bool RequestFields::has(std::string_view name) const {
  const auto it = object_.find(name);
  return it != object_.end() && !it->is_null();
}

const nlohmann::json& RequestFields::required(std::string_view name) const {
  const auto it = object_.find(name);
  if (it == object_.end() || it->is_null()) throw Rejection(400, "Missing field " + quoted(name));
  return *it;
}

std::string RequestFields::text(std::string_view name) const {
  const auto& value = required(name);
  if (!value.is_string()) throw Rejection(400, "Field " + quoted(name) + " must be a string");
  return value.get<std::string>();
}

bool RequestFields::truth(std::string_view name) const {
  if (!has(name)) return false;
  const auto& value = required(name);
  if (!value.is_boolean()) throw Rejection(400, "Field " + quoted(name) + " must be true or false");
  return value.get<bool>();
}

std::optional<std::string> RequestFields::optional_text(std::string_view name) const {
  if (!has(name)) return std::nullopt;
  return text(name);
}

std::vector<std::string> RequestFields::texts(std::string_view name) const {
  if (!has(name)) return {};
  const auto& value = required(name);
  // One message covers both a non-array and an array holding any non-string item.
  const auto problem = Rejection(400, "Field " + quoted(name) + " must be an array of strings");
  if (!value.is_array()) throw problem;
  std::vector<std::string> texts;
  for (const auto& item : value) {
    if (!item.is_string()) throw problem;
    texts.push_back(item.get<std::string>());
  }
  return texts;
}

// An object is dumped compactly, with invalid UTF-8 replaced instead of making dump throw.
// Numbers, arrays and booleans are refused.
std::string RequestFields::text_or_object(std::string_view name) const {
  const auto& value = required(name);
  if (value.is_object())
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (!value.is_string()) throw Rejection(400, "Field " + quoted(name) + " must be a string");
  return value.get<std::string>();
}

nlohmann::json RequestFields::optional_object(std::string_view name) const {
  if (!has(name)) return nlohmann::json::object();
  const auto& value = required(name);
  if (!value.is_object()) throw Rejection(400, "Field " + quoted(name) + " must be an object");
  return value;
}

// A missing field gets the "Missing field" message. A present field that is not whole or is below
// minimum gets a message naming the minimum.
std::int64_t RequestFields::whole_number(std::string_view name, std::int64_t minimum) const {
  const auto number = as_whole_number(required(name));
  if (!number || *number < minimum) {
    throw Rejection(400, "Field " + quoted(name) + " must be a whole number of at least " +
                             std::to_string(minimum));
  }
  return *number;
}

// Unlike texts, this field is required. An empty array gives an empty list.
std::vector<std::int64_t> RequestFields::whole_numbers(std::string_view name,
                                                       std::int64_t minimum) const {
  const auto& value = required(name);
  const std::string problem = "Field " + quoted(name) +
                              " must be a list of whole numbers of at least " +
                              std::to_string(minimum);
  if (!value.is_array()) throw Rejection(400, problem);
  std::vector<std::int64_t> numbers;
  for (const auto& element : value) {
    const auto number = as_whole_number(element);
    if (!number || *number < minimum) throw Rejection(400, problem);
    numbers.push_back(*number);
  }
  return numbers;
}

}  // namespace quillory::api
