/*
 * Builds the bit-parallel LCS columns one segment at a time. The constructor indexes where each
 * symbol occurs in `a`, then computes every segment in order, saving each one's last column as the
 * next checkpoint, and leaves the last segment loaded. prepare reloads from a checkpoint only the
 * segment and words the walk still needs. matchMask lends each column a mask that releaseMatchMask
 * hands back, keeping scratchMask_ all zero between columns.
 */
#include "lcs_columns.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace quillory::engine {

namespace {

constexpr std::size_t kWordBits = 64;

std::size_t wordsFor(std::size_t bits) { return (bits + kWordBits - 1) / kWordBits; }

// Bits 0 .. bit of a word.
std::uint64_t bitsThrough(std::size_t bit) {
  // Shifting a 64-bit word by 64 is undefined, so bit 63 is answered with all ones; bit 2 gives
  // 0b111.
  return bit + 1 == kWordBits ? ~std::uint64_t{0} : (std::uint64_t{1} << (bit + 1)) - 1;
}

// new[] without a value leaves the words unset (std::make_unique_for_overwrite is missing from
// emscripten's C++ library).
std::unique_ptr<std::uint64_t[]> uninitializedWords(std::size_t count) {
  return std::unique_ptr<std::uint64_t[]>(new std::uint64_t[count]);
}

}  // namespace

LcsColumns::LcsColumns(std::span<const std::uint32_t> a, std::span<const std::uint32_t> b,
                       std::size_t symbolCount, std::size_t workingBytes)
    : b_(b), words_(wordsFor(a.size())), carryWords_(wordsFor(words_)) {
  const std::size_t columns = b.size();
  const std::size_t columnBytes = (words_ + carryWords_) * sizeof(Word);
  const auto balanced =
      static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(columns))));
  // About √columns columns per segment makes the segment buffer and the checkpoints, one column
  // per segment, grow alike: 10,000 columns give 100 of each, unless the working budget allows
  // longer segments.
  segmentColumns_ =
      std::clamp<std::size_t>(std::max(balanced, workingBytes / columnBytes), 1, columns);

  occurrenceOffsets_.assign(symbolCount + 1, 0);
  // Counting sort: each count goes one slot up, and the running sum turns the counts into start
  // offsets. For a = [1, 0, 1] the offsets become [0, 1, 3] and occurrences [1, 0, 2].
  for (const std::uint32_t symbol : a) ++occurrenceOffsets_[symbol + 1];
  for (std::size_t s = 0; s < symbolCount; ++s) occurrenceOffsets_[s + 1] += occurrenceOffsets_[s];
  occurrences_.resize(a.size());
  std::vector<std::uint32_t> next(occurrenceOffsets_.begin(), occurrenceOffsets_.end() - 1);
  for (std::size_t row = 0; row < a.size(); ++row)
    occurrences_[next[a[row]]++] = static_cast<std::uint32_t>(row);
  scratchMask_.assign(words_, 0);

  const std::size_t segments = (columns + segmentColumns_ - 1) / segmentColumns_;
  checkpoints_ = uninitializedWords(segments * words_);
  std::fill_n(checkpoints_.get(), words_, ~Word{0});  // column 0: L is 0 everywhere
  // One slot more than the segment's columns: slot 0 holds the starting checkpoint, so column j−1
  // is readable for the segment's first column.
  segment_ = uninitializedWords((segmentColumns_ + 1) * words_);
  segmentCarries_ = uninitializedWords((segmentColumns_ + 1) * carryWords_);
  for (std::size_t s = 0; s < segments; ++s) {
    computeSegment(s, words_);
    if (s + 1 < segments) {
      std::copy_n(column(segmentEnd_), words_, &checkpoints_[(s + 1) * words_]);
    }
  }
}

void LcsColumns::prepare(std::size_t j, std::size_t rowLimit) {
  const std::size_t wordsNeeded = std::max<std::size_t>(1, wordsFor(rowLimit));
  // j must lie strictly after segmentStart_ so that column j−1 is loaded too; with segmentColumns_
  // = 100, j = 100 uses segment 0 and j = 101 uses segment 1.
  if (j > segmentStart_ && j <= segmentEnd_ && wordsNeeded <= segmentWords_) return;
  computeSegment((j - 1) / segmentColumns_, wordsNeeded);
}

int LcsColumns::verticalStep(std::size_t i, std::size_t j) const {
  const std::size_t bit = i - 1;
  return ((column(j)[bit / kWordBits] >> (bit % kWordBits)) & 1) ? 0 : 1;
}

int LcsColumns::horizontalStep(std::size_t i, std::size_t j) const {
  const std::size_t word = (i - 1) / kWordBits;
  const Word within = bitsThrough((i - 1) % kWordBits);
  // The carry into this word is the horizontal step just above the word. Clear bits are rises, so
  // adding column j's rises and subtracting column j−1's, both up to row i, gives the step at row
  // i.
  const int atWordStart =
      static_cast<int>((carries(j)[word / kWordBits] >> (word % kWordBits)) & 1);
  const int risesHere = std::popcount(~column(j)[word] & within);
  const int risesLeft = std::popcount(~column(j - 1)[word] & within);
  return atWordStart + risesHere - risesLeft;
}

void LcsColumns::computeSegment(std::size_t segment, std::size_t wordLimit) {
  segmentStart_ = segment * segmentColumns_;
  segmentEnd_ = std::min(segmentStart_ + segmentColumns_, b_.size());
  // Carries run only from low rows to high ones, so the first wordLimit words come out exact
  // without the rest.
  segmentWords_ = wordLimit;
  std::copy_n(&checkpoints_[segment * words_], wordLimit, segment_.get());
  for (std::size_t j = segmentStart_ + 1; j <= segmentEnd_; ++j) {
    const std::size_t slot = j - segmentStart_;
    computeColumn(j, &segment_[(slot - 1) * words_], &segment_[slot * words_],
                  &segmentCarries_[slot * carryWords_], wordLimit);
  }
}

// The column is kept inverted (a set bit means "no rise in this row"), which turns the cell rule
// into one addition per word: V' = (V + (V & M)) | (V & ~M). The carry entering bit k is the
// horizontal step L[k][j] − L[k][j−1].
void LcsColumns::computeColumn(std::size_t j, const Word* previous, Word* column, Word* carries,
                               std::size_t wordLimit) {
  const std::uint32_t symbol = b_[j - 1];
  const Word* mask = matchMask(symbol, wordLimit);
  const std::size_t carryWordLimit = wordsFor(wordLimit);
  if (mask == nullptr) {
    // A line that occurs nowhere in `a` leaves the column as it was and carries nothing.
    std::copy_n(previous, wordLimit, column);
    std::fill_n(carries, carryWordLimit, 0);
    return;
  }
  Word carry = 0;
  Word carryBits = 0;
  for (std::size_t w = 0; w < wordLimit; ++w) {
    // The carry entering word w is stored at bit w % 64 of its carry word before word w is summed.
    carryBits |= carry << (w % kWordBits);
    const Word v = previous[w];
    const Word m = mask[w];
    Word sum;
    const bool overflowed = __builtin_add_overflow(v, v & m, &sum);
    // If the first addition overflows, its sum is at most 2^64 − 2, so adding the carry cannot
    // overflow again and the carry stays 0 or 1.
    const bool overflowedAgain = __builtin_add_overflow(sum, carry, &sum);
    carry = (overflowed || overflowedAgain) ? 1 : 0;
    column[w] = sum | (v & ~m);
    if (w % kWordBits == kWordBits - 1) {
      carries[w / kWordBits] = carryBits;
      carryBits = 0;
    }
  }
  if (wordLimit % kWordBits != 0) carries[wordLimit / kWordBits] = carryBits;
  // Returns scratchMask_ to all zero, so the next symbol's scattered mask holds only its own bits.
  releaseMatchMask(symbol);
}

const LcsColumns::Word* LcsColumns::matchMask(std::uint32_t symbol, std::size_t wordLimit) {
  const std::uint32_t first = occurrenceOffsets_[symbol];
  const std::uint32_t last = occurrenceOffsets_[symbol + 1];
  if (first == last) return nullptr;
  // Scattering costs one step per occurrence; a symbol common enough to make that dearer than an
  // eighth of a column gets a dense mask kept for the whole run.
  const bool frequent = (last - first) * std::size_t{8} > words_;
  if (!frequent) {
    for (std::uint32_t k = first; k < last; ++k) {
      const std::uint32_t row = occurrences_[k];
      if (row / kWordBits < wordLimit)
        scratchMask_[row / kWordBits] |= Word{1} << (row % kWordBits);
    }
    return scratchMask_.data();
  }
  std::vector<Word>& dense = denseMasks_[symbol];
  if (dense.empty()) {
    dense.assign(words_, 0);
    for (std::uint32_t k = first; k < last; ++k) {
      const std::uint32_t row = occurrences_[k];
      dense[row / kWordBits] |= Word{1} << (row % kWordBits);
    }
  }
  return dense.data();
}

void LcsColumns::releaseMatchMask(std::uint32_t symbol) {
  const std::uint32_t first = occurrenceOffsets_[symbol];
  const std::uint32_t last = occurrenceOffsets_[symbol + 1];
  if ((last - first) * std::size_t{8} > words_) return;
  for (std::uint32_t k = first; k < last; ++k) scratchMask_[occurrences_[k] / kWordBits] = 0;
}

const LcsColumns::Word* LcsColumns::column(std::size_t j) const {
  return &segment_[(j - segmentStart_) * words_];
}

const LcsColumns::Word* LcsColumns::carries(std::size_t j) const {
  return &segmentCarries_[(j - segmentStart_) * carryWords_];
}

}  // namespace quillory::engine
