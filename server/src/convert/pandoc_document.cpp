/*
 * Walks a pandoc JSON document with an explicit stack. Raw nodes become empty Span or Div
 * elements. Each Image's address is rewritten through picture_source, or the Image is replaced by
 * a Span holding its description. The metadata is emptied before the walk.
 */
#include "convert/pandoc_document.h"

#include <vector>

namespace quillory::convert {
namespace {

using nlohmann::json;

// Pandoc's attribute triple with an empty identifier, no classes and no key-value pairs.
const json kNoAttributes = json::array({"", json::array(), json::array()});

bool is_raw(const std::string& type) { return type == "RawInline" || type == "RawBlock"; }

// The replacement for a node, or nothing to keep it (its children are still visited).
std::optional<json> replacement_for(json& node, const PictureSource& picture_source) {
  // Only objects with a string "t" are pandoc elements; anything else is kept as it is, and its
  // children are still searched.
  if (!node.is_object()) return std::nullopt;
  const auto type = node.find("t");
  if (type == node.end() || !type->is_string()) return std::nullopt;
  const auto& name = type->get_ref<const std::string&>();
  // RawInline becomes an empty Span and RawBlock an empty Div, so an inline position still holds
  // an inline and a block position a block.
  if (is_raw(name)) {
    return name == "RawInline" ? json{{"t", "Span"}, {"c", {kNoAttributes, json::array()}}}
                               : json{{"t", "Div"}, {"c", {kNoAttributes, json::array()}}};
  }
  if (name != "Image") return std::nullopt;
  json& content = node["c"];
  // An Image's content is [attributes, description inlines, target], with the address first in the
  // target; any other shape is replaced by an empty Span.
  if (!content.is_array() || content.size() != 3 || !content[2].is_array() || content[2].empty() ||
      !content[2][0].is_string()) {
    return json{{"t", "Span"}, {"c", {kNoAttributes, json::array()}}};
  }
  // When picture_source gives a data address, it is written over the old address and the Image is
  // kept.
  if (auto source = picture_source(content[2][0].get<std::string>())) {
    content[2][0] = std::move(*source);
    return std::nullopt;
  }
  // Otherwise the description inlines are moved into a Span, so the picture's text stays in the
  // document.
  return json{{"t", "Span"}, {"c", {kNoAttributes, std::move(content[1])}}};
}

}  // namespace

void confine_document(json& document, const PictureSource& picture_source) {
  // Emptied rather than removed, so the document keeps a meta object, now with nothing in it.
  if (document.is_object()) document["meta"] = json::object();
  // A stack instead of recursion: a document of deeply nested quotes must not use up the thread's.
  std::vector<json*> pending{&document};
  while (!pending.empty()) {
    json& value = *pending.back();
    pending.pop_back();
    if (!value.is_structured()) continue;
    for (auto& child : value) {
      // A replacement is made before the child is pushed, so the new Span or Div is the node that
      // gets visited.
      if (auto replacement = replacement_for(child, picture_source))
        child = std::move(*replacement);
      if (child.is_structured()) pending.push_back(&child);
    }
  }
}

}  // namespace quillory::convert
