// The fast diff keeps both texts, and on small inputs equals the plain table walk.
#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz_check.h"
#include "line_diff.h"
#include "reference_line_diff.h"
#include "text_primitives.h"

using namespace quillory::engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  // Zero working memory forces the smallest table segments and the most recomputation.
  const LineDiffOptions options{input.ConsumeBool() ? 0 : std::size_t{1} << 20};
  const std::string before = input.ConsumeRandomLengthString();
  const std::string after = input.ConsumeRemainingBytesAsString();
  const LineDiff diff = diffLines(before, after, options);
  std::vector<std::string_view> kept;
  std::vector<std::string_view> made;
  for (const DiffOp& op : diff.ops) {
    if (op.type != DiffOpType::kAdd) kept.push_back(op.text);
    if (op.type != DiffOpType::kDelete) made.push_back(op.text);
  }
  FUZZ_CHECK(kept == splitLines(before));
  FUZZ_CHECK(made == splitLines(after));
  if (diff.beforeLines * diff.afterLines <= 40000) {
    FUZZ_CHECK(diff.ops == testing::referenceLineDiff(before, after).ops);
  }
  toJson(diff);
  return 0;
}
