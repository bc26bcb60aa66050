#pragma once
// The one way a value enters page script source: as a JSON literal that stays inert wherever it
// lands (pure ASCII, "<" escaped, invalid UTF-8 replaced).

#include <string>

#include <nlohmann/json.hpp>

namespace quillory {

std::string toScriptLiteral(const nlohmann::ordered_json& value);

}  // namespace quillory
