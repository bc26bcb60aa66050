#pragma once
// Makes a pandoc document (its JSON form, between the Markdown reader and the Word writer) safe
// to write: the writer fetches every picture it names, from disk or the network, so each picture
// is either turned into a data address here or replaced by its description. Raw passages (HTML,
// or anything a writer would copy through untouched) and the metadata (which can name files such
// as a reference document) are dropped.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <nlohmann/json.hpp>

namespace quillory::convert {

// The data address to use for a picture's address, or nothing to drop the picture.
using PictureSource = std::function<std::optional<std::string>(std::string_view address)>;

void confine_document(nlohmann::json& document, const PictureSource& picture_source);

}  // namespace quillory::convert
