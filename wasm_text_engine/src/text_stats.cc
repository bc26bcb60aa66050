/*
 * Computes whole-text counts with a 32-bit FNV-1a fingerprint, a byte-level Levenshtein distance
 * and a similarity score, and writes each as JSON with a fixed key order. levenshteinDistance uses
 * Myers' bit-vector method in 64-row blocks. It first builds per-byte match masks for the shorter
 * string. Then, for each byte of the longer string, it passes a horizontal delta down the blocks
 * through advanceBlock. The delta leaving the last row is added to the running distance.
 * similarity scales that distance by the longer length.
 */
#include "text_stats.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

#include "json_writer.h"
#include "text_primitives.h"

namespace quillory::engine {

namespace {

using Word = std::uint64_t;
constexpr std::size_t kWordBits = 64;

// One column step of Myers' bit-vector edit distance for one 64-row block (Hyyrö's block
// formulation). Pv/Mv hold the block's vertical +1/−1 deltas; `horizontalIn` is the horizontal
// delta entering the block's top row (−1, 0 or +1). Returns the delta leaving at `outRowBit`.
int advanceBlock(Word& pv, Word& mv, Word eq, int horizontalIn, Word outRowBit) {
  // A −1 entering the top row is carried as a single bit. It is merged into eq here and shifted
  // into mh's bit 0 below.
  const Word inIsNegative = horizontalIn < 0 ? 1 : 0;
  const Word xv = eq | mv;
  eq |= inIsNegative;
  const Word xh = (((eq & pv) + pv) ^ pv) | eq;
  Word ph = mv | ~(xh | pv);
  Word mh = pv & xh;
  // The delta is read before the shift below. outRowBit is bit 63 for a full block, or the last
  // used row of the final block.
  const int horizontalOut = (ph & outRowBit) ? 1 : (mh & outRowBit) ? -1 : 0;
  // The shift moves each row's horizontal delta down one row. Bit 0 takes the delta that entered
  // the block from above.
  ph = (ph << 1) | (horizontalIn > 0 ? 1 : 0);
  mh = (mh << 1) | inIsNegative;
  pv = mh | ~(xv | ph);
  mv = ph & xv;
  return horizontalOut;
}

}  // namespace

TextStats analyze(std::string_view text) {
  TextStats stats;
  stats.lines =
      text.empty() ? 0 : 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  // Each non-ASCII run counts as one word, so a Chinese sentence without spaces counts once.
  stats.words = tokenSpans(text).size();
  // This is a byte count: "中文" gives 6.
  stats.chars = text.size();
  stats.fingerprint = fnv1a32(text);
  return stats;
}

std::string toJson(const TextStats& stats) {
  JsonWriter json;
  // The fingerprint goes out as a JSON string of its decimal digits, not as a JSON number.
  json.beginObject()
      .key("lines")
      .integer(static_cast<std::int64_t>(stats.lines))
      .key("words")
      .integer(static_cast<std::int64_t>(stats.words))
      .key("chars")
      .integer(static_cast<std::int64_t>(stats.chars))
      .key("fingerprint")
      .string(std::to_string(stats.fingerprint))
      .endObject();
  return json.take();
}

std::uint32_t fnv1a32(std::string_view bytes) {
  // The standard 32-bit FNV-1a offset basis and prime; the multiplication wraps modulo 2^32.
  std::uint32_t hash = 2166136261u;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

std::size_t levenshteinDistance(std::string_view a, std::string_view b) {
  // The shorter string runs down the bit vectors, the longer one across the columns.
  const std::string_view pattern = a.size() <= b.size() ? a : b;
  const std::string_view text = a.size() <= b.size() ? b : a;
  // Turning the empty string into the other one takes one insertion per byte.
  if (pattern.empty()) return text.size();

  // This rounds up: a 65-byte pattern needs 2 blocks.
  const std::size_t blocks = (pattern.size() + kWordBits - 1) / kWordBits;
  // The table is indexed by byte value. Masks are allocated only for bytes that occur in the
  // pattern; an empty vector stands for "no match in any row" and is read as 0 below.
  std::array<std::vector<Word>, 256> peq;
  for (std::size_t row = 0; row < pattern.size(); ++row) {
    std::vector<Word>& mask = peq[static_cast<unsigned char>(pattern[row])];
    if (mask.empty()) mask.assign(blocks, 0);
    mask[row / kWordBits] |= Word{1} << (row % kWordBits);
  }

  // Column 0 of the table grows by one per row, so every vertical delta starts at +1.
  std::vector<Word> pv(blocks, ~Word{0});
  std::vector<Word> mv(blocks, 0);
  // With a 65-byte pattern, (65 − 1) % 64 = 0, so the last row is bit 0 of block 1.
  const Word lastRowBit = Word{1} << ((pattern.size() - 1) % kWordBits);
  constexpr Word kTopBit = Word{1} << (kWordBits - 1);
  // This is the last row's value in column 0: the whole pattern deleted.
  std::size_t distance = pattern.size();
  for (const char c : text) {
    const std::vector<Word>& eq = peq[static_cast<unsigned char>(c)];
    // The first row of the table grows by one per column: the horizontal delta entering is +1.
    int horizontal = 1;
    for (std::size_t block = 0; block < blocks; ++block) {
      // Only the final block's output row is the table's last row; earlier blocks hand their
      // bottom row's delta to the next block.
      const Word outRowBit = block + 1 == blocks ? lastRowBit : kTopBit;
      horizontal =
          advanceBlock(pv[block], mv[block], eq.empty() ? 0 : eq[block], horizontal, outRowBit);
    }
    // The round-trip through a signed type lets the delta be −1. The distance never falls below
    // zero because it is a table cell.
    distance = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(distance) + horizontal);
  }
  return distance;
}

Similarity similarity(std::string_view a, std::string_view b) {
  const std::size_t longer = std::max(a.size(), b.size());
  // Two empty strings return the default score 1 and distance 0, avoiding a division by zero.
  if (longer == 0) return {};
  const std::size_t distance = levenshteinDistance(a, b);
  // For "kitten" and "sitting" the distance is 3 and the longer length is 7, so the score is 1 −
  // 3/7 ≈ 0.571.
  return {1.0 - static_cast<double>(distance) / static_cast<double>(longer), distance};
}

std::string toJson(const Similarity& result) {
  JsonWriter json;
  json.beginObject()
      .key("score")
      .real(result.score)
      .key("distance")
      .integer(static_cast<std::int64_t>(result.distance))
      .endObject();
  return json.take();
}

}  // namespace quillory::engine
