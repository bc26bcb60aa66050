// Deterministic Markdown-like documents for the benchmarks, so every run (and every peer that
// reads the written pairs) measures the same input.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace quillory::engine::bench {

struct DiffPair {
  std::string before;
  std::string after;
};

// A document of `lines` lines and a copy with about 5% of its lines changed, inserted or deleted,
// spread over the whole text.
DiffPair makeDiffPair(std::size_t lines);

// `count` documents of about `bytes` bytes each, as (id, text).
std::vector<std::pair<std::string, std::string>> makeLibrary(std::size_t count, std::size_t bytes);

// One document of at least `bytes` bytes; `seed` picks a different one.
std::string makeText(std::size_t bytes, unsigned seed);

}  // namespace quillory::engine::bench
