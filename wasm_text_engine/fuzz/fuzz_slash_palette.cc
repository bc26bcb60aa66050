/*
 * Ranks an arbitrary query against one palette built once and shared by all runs, with a fuzzed
 * limit, hidden flag and language. It requires the items to stay within the total, the total
 * within 81, and the items within the limit, which becomes 24 when not positive.
 */
#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz_check.h"
#include "slash_palette.h"

using namespace quillory::engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const SlashPalette palette;
  FuzzedDataProvider input(data, size);
  const int limit = input.ConsumeIntegral<int>();
  const bool includeHidden = input.ConsumeBool();
  const PaletteLanguage language = parsePaletteLanguage(input.ConsumeRandomLengthString(12));
  const PaletteAnswer answer =
      palette.rank(input.ConsumeRemainingBytesAsString(), language, limit, includeHidden);
  FUZZ_CHECK(answer.items.size() <= answer.total && answer.total <= 81);
  FUZZ_CHECK(answer.items.size() <= static_cast<std::size_t>(limit > 0 ? limit : 24));
  toJson(answer);
  return 0;
}
