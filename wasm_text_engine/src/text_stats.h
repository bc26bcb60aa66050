// Whole-text measures: counts with a fingerprint, and byte-level edit distance.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillory::engine {

struct TextStats {
  std::size_t lines = 0;          // 0 for the empty text, else 1 + the number of line feeds
  std::size_t words = 0;          // tokenizeText tokens
  std::size_t chars = 0;          // bytes
  std::uint32_t fingerprint = 0;  // FNV-1a over the bytes
};

TextStats analyze(std::string_view text);
std::string toJson(const TextStats& stats);

std::uint32_t fnv1a32(std::string_view bytes);

// Levenshtein distance between two byte strings (insert, delete and substitute cost 1).
// Bit-parallel over the shorter string: O(|a|·|b|/64) time and O(|shorter|/64) words of memory.
std::size_t levenshteinDistance(std::string_view a, std::string_view b);

struct Similarity {
  double score = 1;  // 1 − distance / max(|a|, |b|); 1 for two empty texts
  std::size_t distance = 0;
};

Similarity similarity(std::string_view a, std::string_view b);
std::string toJson(const Similarity& similarity);

}  // namespace quillory::engine
