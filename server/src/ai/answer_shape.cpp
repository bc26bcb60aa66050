/*
 * Strips a Markdown fence from a model's answer and re-serializes a JSON array compactly,
 * returning the answer unchanged otherwise.
 */
#include "ai/answer_shape.h"

#include <nlohmann/json.hpp>

namespace quillory::ai {

std::string unfenced_json_array(std::string answer) {
  constexpr std::string_view fence = "```";
  std::string_view inner = answer;
  if (inner.starts_with(fence) && inner.size() >= 2 * fence.size() && inner.ends_with(fence)) {
    inner.remove_suffix(fence.size());
    // Without a newline, find gives npos and everything is dropped, so parsing fails and the
    // original answer is returned.
    inner.remove_prefix(std::min(inner.find('\n'), inner.size()));  // ``` and its language
  }
  const auto array = nlohmann::json::parse(inner, nullptr, false);
  if (!array.is_array()) return answer;
  return array.dump();
}

}  // namespace quillory::ai
