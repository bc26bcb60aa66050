// Longest-common-subsequence table of two symbol sequences, held as one bit per cell.
//
// Column j of the table, L[0..n][j], never falls and grows by at most 1 per row, so it is stored
// as n bits (bit i−1 clear when L[i][j] = L[i−1][j] + 1) and computed from column j−1 with 64
// cells per machine word (Allison–Dix, Hyyrö). The carries of that computation are the horizontal
// steps L[i][j] − L[i][j−1] at word boundaries; one bit per word keeps them, so any horizontal
// step is one popcount away.
//
// Memory stays within a working budget: columns are kept for one segment of consecutive columns
// at a time, plus one checkpoint column per segment. A walk back from the last column asks for
// columns in falling order; each earlier segment is recomputed from its checkpoint, only up to the
// row the walk has reached.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

namespace quillory::engine {

class LcsColumns {
 public:
  // `a` runs down the rows, `b` across the columns; symbols are below `symbolCount`. The last
  // segment is ready when the constructor returns.
  LcsColumns(std::span<const std::uint32_t> a, std::span<const std::uint32_t> b,
             std::size_t symbolCount, std::size_t workingBytes);

  // Makes columns j−1 and j readable for rows up to `rowLimit`. Call with falling j (and falling
  // row limits within one column) for linear total cost; 1 <= j <= columns, rowLimit <= rows.
  void prepare(std::size_t j, std::size_t rowLimit);

  // L[i][j] − L[i−1][j] for 1 <= i <= rowLimit, j in the prepared pair of columns.
  int verticalStep(std::size_t i, std::size_t j) const;

  // L[i][j] − L[i][j−1] for 1 <= i <= rowLimit, j the column named to prepare.
  int horizontalStep(std::size_t i, std::size_t j) const;

 private:
  using Word = std::uint64_t;

  void computeSegment(std::size_t segment, std::size_t wordLimit);
  void computeColumn(std::size_t j, const Word* previous, Word* column, Word* carries,
                     std::size_t wordLimit);
  const Word* matchMask(std::uint32_t symbol, std::size_t wordLimit);
  void releaseMatchMask(std::uint32_t symbol);
  const Word* column(std::size_t j) const;
  const Word* carries(std::size_t j) const;

  std::span<const std::uint32_t> b_;
  std::size_t words_;       // words per column
  std::size_t carryWords_;  // words of carry bits per column
  std::size_t segmentColumns_;

  // Positions of each symbol in `a`, grouped by symbol (symbolCount + 1 offsets).
  std::vector<std::uint32_t> occurrenceOffsets_;
  std::vector<std::uint32_t> occurrences_;
  // Dense match masks of frequent symbols, built on first use; rare symbols are scattered into
  // scratchMask_ for one column and cleared again.
  std::unordered_map<std::uint32_t, std::vector<Word>> denseMasks_;
  std::vector<Word> scratchMask_;

  // Left uninitialised: every word is written before it is read, and clearing megabytes per call
  // costs more than the diff itself in WebAssembly.
  std::unique_ptr<Word[]> checkpoints_;  // column s·segmentColumns_ for every segment s
  std::unique_ptr<Word[]> segment_;      // columns segmentStart_ .. segmentStart_ + segmentColumns_
  std::unique_ptr<Word[]> segmentCarries_;
  std::size_t segmentStart_ = 0;
  std::size_t segmentEnd_ = 0;
  std::size_t segmentWords_ = 0;  // words computed in the loaded segment
};

}  // namespace quillory::engine
