// Benchmarks of the engine's heavy operations, each beside a reference measured in the same run:
// the plain integer-table diff and the two-row edit distance. Peak heap use is counted by
// replacing the global allocation functions.
//
//   text_engine_bench [--write-diff-pairs=DIR] [Google Benchmark flags]
//
// --write-diff-pairs writes DIR/<lines>.before and DIR/<lines>.after for the peers to diff.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <map>
#include <new>
#include <string>
#include <string_view>

#include "bench_corpus.h"
#include "find_replace.h"
#include "line_diff.h"
#include "reference_edit_distance.h"
#include "reference_line_diff.h"
#include "search_index.h"
#include "text_stats.h"

namespace {

// Counts the usable size of each block as malloc_usable_size reports it, not the size asked for,
// so release can take away exactly what allocate added.
std::atomic<std::size_t> heapInUse{0};
std::atomic<std::size_t> heapPeak{0};

void* allocate(std::size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  // The size 0 becomes 1 so that the block is a real one and can be freed.
  const std::size_t inUse = heapInUse += malloc_usable_size(block);
  std::size_t peak = heapPeak.load();
  // On failure, compare_exchange_weak reloads peak. The loop stops once the stored peak is at
  // least inUse, whether this thread or another raised it.
  while (inUse > peak && !heapPeak.compare_exchange_weak(peak, inUse)) {
  }
  return block;
}

void release(void* block) {
  if (block == nullptr) return;
  heapInUse -= malloc_usable_size(block);
  std::free(block);
}

// Peak heap growth while `run` executes.
template <typename Run>
std::size_t peakHeapOf(Run&& run) {
  const std::size_t before = heapInUse.load();
  // Resetting the peak to current use makes the result the growth during run alone. For example,
  // 10 MB in use before and 18 MB at the highest point during run gives 8 MB, whatever run frees
  // before it returns.
  heapPeak = before;
  run();
  return heapPeak.load() - before;
}

}  // namespace

// These global replacements take in every plain new and delete in the program, the benchmark
// library's as well as the engine's.
void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
// Sized deletes ignore the size they are given and ask malloc_usable_size, as allocate did, so
// each block is counted the same both ways.
void operator delete(void* block, std::size_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t) noexcept { release(block); }

namespace quillory::engine::bench {
namespace {

// Each pair is built once per line count and shared by BM_Diff, BM_DiffIntegerTable and
// writeDiffPairs. The first call builds it before any timed loop starts.
const DiffPair& diffPair(std::size_t lines) {
  static std::map<std::size_t, DiffPair> pairs;
  auto found = pairs.find(lines);
  if (found == pairs.end()) found = pairs.emplace(lines, makeDiffPair(lines)).first;
  return found->second;
}

// Bytes processed counts both texts once per iteration. peak_MB divides by 2^20.
void reportDiff(benchmark::State& state, const DiffPair& pair, std::size_t peakBytes) {
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * (pair.before.size() + pair.after.size())));
  state.counters["peak_MB"] = static_cast<double>(peakBytes) / (1 << 20);
}

void BM_Diff(benchmark::State& state) {
  const DiffPair& pair = diffPair(static_cast<std::size_t>(state.range(0)));
  std::size_t peak = 0;
  for (auto _ : state) {
    // peak is overwritten each time, so the last iteration's peak is the one reported. toJson is
    // inside the measured work, so the counts include writing the result out.
    peak =
        peakHeapOf([&] { benchmark::DoNotOptimize(toJson(diffLines(pair.before, pair.after))); });
  }
  reportDiff(state, pair, peak);
}
BENCHMARK(BM_Diff)->Arg(2000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The literal (n+1)×(m+1) integer table: the answer the fast diff must reproduce.
void BM_DiffIntegerTable(benchmark::State& state) {
  const DiffPair& pair = diffPair(static_cast<std::size_t>(state.range(0)));
  std::size_t peak = 0;
  for (auto _ : state) {
    peak = peakHeapOf([&] {
      benchmark::DoNotOptimize(toJson(testing::referenceLineDiff(pair.before, pair.after)));
    });
  }
  reportDiff(state, pair, peak);
}
// Runs once and without the 50000-line size: the table grows with the product of the line counts,
// about 2.5×10^9 entries for two 50000-line texts.
BENCHMARK(BM_DiffIntegerTable)->Arg(2000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Search(benchmark::State& state) {
  // The library is static, so it is generated once for both arguments. The index is rebuilt on
  // each call, outside the timed loop, which measures searching only.
  static const auto library = makeLibrary(2000, 3000);
  SearchIndex index;
  std::size_t bytes = 0;
  for (const auto& [id, text] : library) {
    index.indexDocument(id, text);
    bytes += text.size();
  }
  // Argument 0 searches substrings and 1 whole words.
  const bool wholeWord = state.range(0) != 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(toJson(index.search("grastr kalo", 20, false, wholeWord)));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.SetLabel(wholeWord ? "whole words, 2000 docs" : "substring, 2000 docs");
}
BENCHMARK(BM_Search)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_IndexLibrary(benchmark::State& state) {
  static const auto library = makeLibrary(2000, 3000);
  for (auto _ : state) {
    // A fresh index each iteration makes every iteration pay for a full build, allocations
    // included.
    SearchIndex index;
    for (const auto& [id, text] : library) index.indexDocument(id, text);
    benchmark::DoNotOptimize(index);
  }
  state.SetLabel("2000 docs of 3 KB");
}
BENCHMARK(BM_IndexLibrary)->Unit(benchmark::kMillisecond);

const std::string& megabyteText() {
  // Built on first use: at least 1 MiB from seed 1.
  static const std::string text = makeText(1 << 20, 1);
  return text;
}

void BM_FindInText(benchmark::State& state) {
  // The corpus writes "gra" in lower case, so it is the case-insensitive search that finds matches
  // for "Gra".
  for (auto _ : state) benchmark::DoNotOptimize(toJson(findInText(megabyteText(), "Gra", false)));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * megabyteText().size()));
}
BENCHMARK(BM_FindInText)->Unit(benchmark::kMillisecond);

void BM_ReplaceAllText(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(toJson(replaceAllText(megabyteText(), "Gra", "grá", false)));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * megabyteText().size()));
}
BENCHMARK(BM_ReplaceAllText)->Unit(benchmark::kMillisecond);

void BM_Similarity(benchmark::State& state) {
  // Seeds 2 and 3 are the same as in BM_SimilarityTwoRows, so both compare the same two texts.
  static const std::string a = makeText(5000, 2);
  static const std::string b = makeText(5000, 3);
  for (auto _ : state) benchmark::DoNotOptimize(toJson(similarity(a, b)));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * (a.size() + b.size())));
}
BENCHMARK(BM_Similarity)->Unit(benchmark::kMillisecond);

// The two-row table the bit-parallel distance replaces.
void BM_SimilarityTwoRows(benchmark::State& state) {
  static const std::string a = makeText(5000, 2);
  static const std::string b = makeText(5000, 3);
  // Unlike BM_Similarity, no toJson is timed here.
  for (auto _ : state) benchmark::DoNotOptimize(testing::referenceEditDistance(a, b));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * (a.size() + b.size())));
}
BENCHMARK(BM_SimilarityTwoRows)->Unit(benchmark::kMillisecond);

// Writes the three sizes BM_Diff uses, from the same cached pairs. The folder must already exist.
// Binary mode keeps each "\n" as it is.
bool writeDiffPairs(const std::string& folder) {
  for (const std::size_t lines : {2000, 10000, 50000}) {
    const DiffPair& pair = diffPair(lines);
    std::ofstream(folder + "/" + std::to_string(lines) + ".before", std::ios::binary)
        << pair.before;
    std::ofstream after(folder + "/" + std::to_string(lines) + ".after", std::ios::binary);
    if (!(after << pair.after)) return false;
  }
  return true;
}

}  // namespace
}  // namespace quillory::engine::bench

int main(int argc, char** argv) {
  constexpr std::string_view kWriteFlag = "--write-diff-pairs=";
  // The flag must be the only argument. It writes the pairs and exits 0 or 1 without running any
  // benchmark.
  if (argc == 2 && std::string_view(argv[1]).starts_with(kWriteFlag)) {
    return quillory::engine::bench::writeDiffPairs(std::string(argv[1] + kWriteFlag.size())) ? 0
                                                                                             : 1;
  }
  // The WebAssembly heap never hands memory back. Keep glibc from unmapping large blocks between
  // iterations too, or each iteration would mostly measure fresh page faults.
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  benchmark::Initialize(&argc, argv);
  // Returns true when arguments remain that Initialize did not take as its own.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
