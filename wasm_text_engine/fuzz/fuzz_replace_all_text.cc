// Replacing the query by itself (case-sensitively) gives the text back.
#include <fuzzer/FuzzedDataProvider.h>

#include "find_replace.h"
#include "fuzz_check.h"

using namespace quillory::engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const bool caseSensitive = input.ConsumeBool();
  // Query and replacement take at most 16 bytes each, and the rest is the text.
  const std::string query = input.ConsumeRandomLengthString(16);
  const std::string replacement = input.ConsumeRandomLengthString(16);
  const std::string text = input.ConsumeRemainingBytesAsString();
  const ReplaceResult result = replaceAllText(text, query, replacement, caseSensitive);
  FUZZ_CHECK(result.replaced <= findAllOccurrences(text, query, caseSensitive).size());
  // This round trip ignores the fuzzed flag and replacement. For example, "abab" with "ab"
  // replaced by "ab" must come back as "abab".
  FUZZ_CHECK(replaceAllText(text, query, query, true).text == text);
  toJson(result);
  return 0;
}
