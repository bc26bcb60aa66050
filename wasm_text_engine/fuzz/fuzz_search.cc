// Indexes, replaces and removes a few documents, then searches them.
#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz_check.h"
#include "search_index.h"

using namespace quillory::engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  SearchIndex index;
  // Up to eight operations. Ids of at most 4 bytes often repeat, so removes and re-indexing hit
  // documents already indexed, and removes can target ids that were never added.
  const int documents = input.ConsumeIntegralInRange(0, 8);
  for (int k = 0; k < documents; ++k) {
    const std::string id = input.ConsumeRandomLengthString(4);
    if (input.ConsumeBool()) {
      index.removeDocument(id);
    } else {
      index.indexDocument(id, input.ConsumeRandomLengthString());
    }
  }
  // The range takes in zero and negative limits, which the check below expects to fall back to at
  // most 20 results.
  const int limit = input.ConsumeIntegralInRange(-2, 30);
  const bool caseSensitive = input.ConsumeBool();
  const bool wholeWord = input.ConsumeBool();
  const std::string query = input.ConsumeRemainingBytesAsString();
  const SearchResult result = index.search(query, limit, caseSensitive, wholeWord);
  // total counts every hit, and results holds only those returned under the limit.
  FUZZ_CHECK(result.results.size() <= result.total);
  FUZZ_CHECK(result.results.size() <= static_cast<std::size_t>(limit > 0 ? limit : 20));
  toJson(result);
  return 0;
}
