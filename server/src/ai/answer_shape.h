#pragma once
// Brings a model's answer into the shape the page reads, where models often stray from it.
#include <string>

namespace quillory::ai {

// For answers asked as a JSON array: models like to fence it in ```json ... ```, which the page
// would then read line by line as text. The array inside a fence is answered bare (compact
// JSON); any other answer is left as it is.
std::string unfenced_json_array(std::string answer);

}  // namespace quillory::ai
