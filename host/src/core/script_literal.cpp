#include "core/script_literal.hpp"

namespace quillory {

std::string toScriptLiteral(const nlohmann::ordered_json& value) {
  const auto text = value.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
  // "<" only occurs inside strings in JSON, where "\u003c" means the same; escaping it keeps a
  // "</script>" in the data from ending a script element should the text ever be placed in markup.
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    if (c == '<') {
      escaped += "\\u003c";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

}  // namespace quillory
