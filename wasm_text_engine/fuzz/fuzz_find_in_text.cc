// Every match lies in the text, on character boundaries, and equals the query up to ASCII case.
#include <fuzzer/FuzzedDataProvider.h>

#include "find_replace.h"
#include "fuzz_check.h"

using namespace quillory::engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const bool caseSensitive = input.ConsumeBool();
  // The query is at most 16 bytes and may be empty, and everything left over becomes the text.
  const std::string query = input.ConsumeRandomLengthString(16);
  const std::string text = input.ConsumeRemainingBytesAsString();
  const FindResult result = findInText(text, query, caseSensitive);
  for (const TextMatch& match : result.matches) {
    // A match's length must equal the query's in bytes, so case-insensitive matching may not fold
    // into characters of another byte length.
    FUZZ_CHECK(match.range.end <= text.size() &&
               match.range.end - match.range.start == query.size());
    FUZZ_CHECK(isCharBoundary(text, match.range.start) && isCharBoundary(text, match.range.end));
    const std::string_view found = std::string_view(text).substr(match.range.start, query.size());
    // toLowerAscii folds only A to Z, so characters outside ASCII must match byte for byte even
    // when case does not count.
    FUZZ_CHECK(caseSensitive ? found == query : toLowerAscii(found) == toLowerAscii(query));
    // The snippet must hold the matched text exactly as it stands in the text.
    FUZZ_CHECK(match.snippet.find(found) != std::string_view::npos);
  }
  toJson(result);
  return 0;
}
