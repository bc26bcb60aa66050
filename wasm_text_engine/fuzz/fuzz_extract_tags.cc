/*
 * Runs extractTags on arbitrary bytes and requires every tag to be non-empty and to contain no
 * ASCII capital letter, then writes the result to JSON.
 */
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "tags.h"

using namespace quillory::engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const TagSet result = extractTags(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const std::string& tag : result.tags) {
    FUZZ_CHECK(!tag.empty());
    for (const char c : tag) FUZZ_CHECK(c < 'A' || c > 'Z');
  }
  toJson(result);
  return 0;
}
