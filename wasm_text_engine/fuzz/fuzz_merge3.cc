/*
 * Splits the fuzz bytes into a strategy name and three texts and merges them. Only the manual
 * strategy may report conflicts. compareVersions on local and remote runs for crashes alone.
 */
#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz_check.h"
#include "merge.h"

using namespace quillory::engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string strategy = input.ConsumeRandomLengthString(8);
  const std::string base = input.ConsumeRandomLengthString();
  const std::string local = input.ConsumeRandomLengthString();
  const std::string remote = input.ConsumeRemainingBytesAsString();
  const MergeResult result = merge3(base, local, remote, parseMergeStrategy(strategy));
  if (parseMergeStrategy(strategy) != MergeStrategy::kManual) FUZZ_CHECK(result.conflicts.empty());
  toJson(result);
  toJson(compareVersions(local, remote));
  return 0;
}
