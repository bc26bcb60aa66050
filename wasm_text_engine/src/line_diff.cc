// The table walk never needs the table itself. Equal trailing lines are always walked first, so
// the common suffix is cut off exactly. Within a common prefix of length p the table is known in
// closed form (L[i][j] = min(i, j) while min(i, j) <= p), so the walk there is a greedy match.
// Everything else is read from Myers' edit levels when the documents differ little (EditLevels),
// else from the bit-parallel columns (LcsColumns).
#include "line_diff.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "edit_levels.h"
#include "json_writer.h"
#include "lcs_columns.h"
#include "text_primitives.h"

namespace quillory::engine {

namespace {

using Lines = std::vector<std::string_view>;

// Lines of `a` get symbols 0..count−1; lines of `b` that `a` lacks share the symbol `count`.
struct Symbols {
  std::vector<std::uint32_t> a;
  std::vector<std::uint32_t> b;
  std::size_t count = 0;
};

// Open addressing over line hashes: the standard map's per-entry allocations cost more than the
// bit table for documents with few changes.
class LineIds {
 public:
  explicit LineIds(std::size_t lines) {
    std::size_t capacity = 16;
    while (capacity < lines * 2) capacity *= 2;
    slots_.assign(capacity, kEmpty);
  }

  // The id of `line`, or kEmpty when it has none and `add` is false.
  std::uint32_t find(std::string_view line, bool add) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash(line) & mask;; at = (at + 1) & mask) {
      const std::uint32_t id = slots_[at];
      if (id == kEmpty) {
        if (!add) return kEmpty;
        slots_[at] = static_cast<std::uint32_t>(lines_.size());
        lines_.push_back(line);
        return slots_[at];
      }
      if (lines_[id] == line) return id;
    }
  }

  std::size_t size() const { return lines_.size(); }

  static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;

 private:
  // Eight bytes per multiply; equal lines are compared in full, so the hash only spreads.
  static std::size_t hash(std::string_view line) {
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    std::uint64_t h = line.size() * kMultiplier;
    std::size_t at = 0;
    for (; at + 8 <= line.size(); at += 8) {
      std::uint64_t word;
      std::memcpy(&word, line.data() + at, 8);
      h = (h ^ word) * kMultiplier;
      h ^= h >> 32;
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, line.data() + at, line.size() - at);
    h = (h ^ tail) * kMultiplier;
    return static_cast<std::size_t>(h ^ (h >> 29));
  }

  std::vector<std::uint32_t> slots_;
  std::vector<std::string_view> lines_;
};

Symbols internLines(std::span<const std::string_view> a, std::span<const std::string_view> b) {
  Symbols symbols;
  LineIds ids(a.size());
  symbols.a.reserve(a.size());
  for (std::string_view line : a) symbols.a.push_back(ids.find(line, true));
  const auto absent = static_cast<std::uint32_t>(ids.size());
  symbols.count = ids.size() + 1;
  symbols.b.reserve(b.size());
  for (std::string_view line : b) {
    const std::uint32_t id = ids.find(line, false);
    symbols.b.push_back(id == LineIds::kEmpty ? absent : id);
  }
  return symbols;
}

class ReverseOps {
 public:
  explicit ReverseOps(std::size_t capacity) { ops_.reserve(capacity); }
  void equal(std::string_view line) { ops_.push_back({DiffOpType::kEqual, line}); }
  void add(std::string_view line) { ops_.push_back({DiffOpType::kAdd, line}); }
  void remove(std::string_view line) { ops_.push_back({DiffOpType::kDelete, line}); }
  std::vector<DiffOp> inDocumentOrder() && {
    std::reverse(ops_.begin(), ops_.end());
    return std::move(ops_);
  }

 private:
  std::vector<DiffOp> ops_;
};

struct Position {
  std::size_t i;  // lines of `before` still to walk
  std::size_t j;  // lines of `after` still to walk
};

// The walk where a table of edit levels answers: E at the current cell is known (e), and the
// addition is taken exactly when the cell to the left is one edit closer to the start.
Position walkByLevels(std::span<const std::string_view> a, std::span<const std::string_view> b,
                      const Symbols& symbols, const EditLevels& levels, ReverseOps& ops) {
  std::size_t i = a.size();
  std::size_t j = b.size();
  std::size_t e = levels.distance();
  while (i > 0 && j > 0) {
    if (symbols.a[i - 1] == symbols.b[j - 1]) {
      ops.equal(a[i - 1]);
      --i;
      --j;
      continue;
    }
    const auto leftDiagonal = static_cast<std::ptrdiff_t>(j - 1) - static_cast<std::ptrdiff_t>(i);
    if (levels.within(e - 1, leftDiagonal, i)) {
      ops.add(b[--j]);
    } else {
      ops.remove(a[--i]);
    }
    --e;
  }
  return {i, j};
}

// The walk on the bit table: L[i][j−1] >= L[i−1][j] read as differences of neighbouring cells.
Position walkByColumns(std::span<const std::string_view> a, std::span<const std::string_view> b,
                       const Symbols& symbols, LcsColumns& table, ReverseOps& ops) {
  std::size_t i = a.size();
  std::size_t j = b.size();
  // L[i][j] − L[i][j−1], known after a deletion, looked up after any other step.
  int horizontal = 0;
  bool horizontalKnown = false;
  while (i > 0 && j > 0) {
    if (symbols.a[i - 1] == symbols.b[j - 1]) {
      ops.equal(a[i - 1]);
      --i;
      --j;
      horizontalKnown = false;
      continue;
    }
    table.prepare(j, i);
    const int left = table.verticalStep(i, j - 1);  // L[i][j−1] − L[i−1][j−1]
    if (!horizontalKnown) horizontal = table.horizontalStep(i, j);
    const int up = left + horizontal - table.verticalStep(i, j);  // L[i−1][j] − L[i−1][j−1]
    if (left >= up) {
      ops.add(b[j - 1]);
      --j;
      horizontalKnown = false;
    } else {
      ops.remove(a[i - 1]);
      --i;
      horizontal = up;
      horizontalKnown = true;
    }
  }
  return {i, j};
}

// Walks the middle part (after the common prefix, before the common suffix) until it reaches the
// prefix's row or column. Documents that differ little are walked on edit levels; when those
// would outgrow the working memory or take longer than the bit table, the bit table serves.
Position walkMiddle(const Lines& before, const Lines& after, std::size_t prefix, Position end,
                    const LineDiffOptions& options, ReverseOps& ops) {
  const std::span<const std::string_view> a(before.data() + prefix, end.i - prefix);
  const std::span<const std::string_view> b(after.data() + prefix, end.j - prefix);
  const Symbols symbols = internLines(a, b);
  // In 64 bits: n·m passes a 32-bit size_t (WebAssembly) from about 65,000 lines on each side.
  const std::uint64_t cells = std::uint64_t{a.size()} * b.size();
  const auto bitTableWords =
      static_cast<std::size_t>(std::min<std::uint64_t>(cells / 64, SIZE_MAX / 16));
  // Never more than the bit table would hold, so memory stays within n·m/8 bytes plus O(n + m).
  const std::size_t levelBytes =
      std::min(options.workingBytes, bitTableWords * 8 + 16 * (a.size() + b.size()));
  const std::size_t levelSteps = std::max(bitTableWords, 4 * (a.size() + b.size()));
  Position reached;
  if (const auto levels = EditLevels::compute(symbols.a, symbols.b, levelBytes, levelSteps)) {
    reached = walkByLevels(a, b, symbols, *levels, ops);
  } else {
    LcsColumns table(symbols.a, symbols.b, symbols.count, options.workingBytes);
    reached = walkByColumns(a, b, symbols, table, ops);
  }
  return {reached.i + prefix, reached.j + prefix};
}

}  // namespace

LineDiff diffLines(std::string_view beforeText, std::string_view afterText,
                   const LineDiffOptions& options) {
  const Lines before = splitLines(beforeText);
  const Lines after = splitLines(afterText);
  LineDiff diff;
  diff.beforeLines = before.size();
  diff.afterLines = after.size();
  ReverseOps ops(before.size() + after.size());

  Position at{before.size(), after.size()};
  while (at.i > 0 && at.j > 0 && before[at.i - 1] == after[at.j - 1]) {
    ops.equal(before[at.i - 1]);
    --at.i;
    --at.j;
  }
  std::size_t prefix = 0;
  while (prefix < at.i && prefix < at.j && before[prefix] == after[prefix]) ++prefix;
  if (at.i > prefix && at.j > prefix) at = walkMiddle(before, after, prefix, at, options, ops);

  // Here min(i, j) <= prefix: a matching pair is taken as equal, otherwise the longer side steps.
  while (at.i > 0 || at.j > 0) {
    if (at.i > 0 && at.j > 0 && before[at.i - 1] == after[at.j - 1]) {
      ops.equal(before[at.i - 1]);
      --at.i;
      --at.j;
    } else if (at.j > at.i) {
      ops.add(after[--at.j]);
    } else {
      ops.remove(before[--at.i]);
    }
  }

  diff.ops = std::move(ops).inDocumentOrder();
  for (const DiffOp& op : diff.ops) {
    if (op.type == DiffOpType::kAdd) ++diff.added;
    if (op.type == DiffOpType::kDelete) ++diff.deleted;
  }
  return diff;
}

std::string toJson(const LineDiff& diff) {
  static constexpr std::string_view kTypeNames[] = {"equal", "add", "delete"};
  JsonWriter json;
  json.beginObject()
      .key("summary")
      .beginObject()
      .key("added")
      .integer(static_cast<std::int64_t>(diff.added))
      .key("deleted")
      .integer(static_cast<std::int64_t>(diff.deleted))
      .key("beforeLines")
      .integer(static_cast<std::int64_t>(diff.beforeLines))
      .key("afterLines")
      .integer(static_cast<std::int64_t>(diff.afterLines))
      .endObject()
      .key("ops")
      .beginArray();
  for (const DiffOp& op : diff.ops) {
    json.beginObject()
        .key("type")
        .string(kTypeNames[static_cast<int>(op.type)])
        .key("text")
        .string(op.text)
        .endObject();
  }
  json.endArray().endObject();
  return json.take();
}

}  // namespace quillory::engine
