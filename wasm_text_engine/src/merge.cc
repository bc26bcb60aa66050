/*
 * Merges three texts line by line at matching indices and counts positional differences between
 * two texts, with a JSON writer for each result. merge3 and compareVersions both split their
 * inputs with splitLines and walk up to the length of the longest one. merge3 treats a line past
 * the end of a shorter text as empty, while compareVersions counts it as added or removed. No
 * state is kept between calls.
 */
#include "merge.h"

#include <algorithm>

#include "json_writer.h"
#include "text_primitives.h"

namespace quillory::engine {

namespace {

// An index past the end gives an empty view, so a shorter text reads as if it were padded with
// empty lines.
std::string_view lineAt(const std::vector<std::string_view>& lines, std::size_t index) {
  return index < lines.size() ? lines[index] : std::string_view();
}

// The block ends without a line feed; merge3 writes the "\n" before the next line, so the whole
// block takes the place of one merged line.
void appendConflictBlock(std::string& out, std::string_view local, std::string_view remote) {
  out += "<<<<<<< LOCAL\n";
  out += local;
  out += "\n=======\n";
  out += remote;
  out += "\n>>>>>>> REMOTE";
}

}  // namespace

MergeStrategy parseMergeStrategy(std::string_view name) {
  if (name == "local") return MergeStrategy::kLocal;
  if (name == "remote") return MergeStrategy::kRemote;
  return MergeStrategy::kManual;
}

MergeResult merge3(std::string_view baseText, std::string_view localText,
                   std::string_view remoteText, MergeStrategy strategy) {
  const auto base = splitLines(baseText);
  const auto local = splitLines(localText);
  const auto remote = splitLines(remoteText);
  // The loop runs to the longest input; for example, a base of 2 lines, local of 3 and remote of 1
  // gives 3 iterations.
  const std::size_t count = std::max({base.size(), local.size(), remote.size()});

  MergeResult result;
  std::string& merged = result.mergedText;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view b = lineAt(base, i);
    const std::string_view l = lineAt(local, i);
    const std::string_view r = lineAt(remote, i);
    // Line feeds go only between lines, so the merged text never gains a trailing line feed from
    // this loop.
    if (i > 0) merged += '\n';
    // Local wins when both sides agree or when remote kept the base line; for example, b="x",
    // l="y", r="x" gives "y". The next test then takes remote's change when local kept the base.
    if (l == r || r == b) {
      merged += l;
    } else if (l == b) {
      merged += r;
    } else if (strategy == MergeStrategy::kLocal) {
      merged += l;
    } else if (strategy == MergeStrategy::kRemote) {
      merged += r;
    } else {
      appendConflictBlock(merged, l, r);
      // The conflict's line number is counted from 1. Local and remote are copied into owned
      // strings because the views point into the caller's inputs.
      result.conflicts.push_back({i + 1, std::string(l), std::string(r)});
    }
  }
  return result;
}

std::string toJson(const MergeResult& result) {
  JsonWriter json;
  json.beginObject()
      .key("mergedText")
      .string(result.mergedText)
      .key("conflictCount")
      .integer(static_cast<std::int64_t>(result.conflicts.size()))
      .key("hasConflict")
      .boolean(!result.conflicts.empty())
      .key("conflicts")
      .beginArray();
  for (const MergeConflict& conflict : result.conflicts) {
    json.beginObject()
        .key("line")
        .integer(static_cast<std::int64_t>(conflict.line))
        .key("local")
        .string(conflict.local)
        .key("remote")
        .string(conflict.remote)
        .endObject();
  }
  json.endArray().endObject();
  return json.take();
}

VersionComparison compareVersions(std::string_view aText, std::string_view bText) {
  VersionComparison comparison;
  // Identical texts return at once, with hasChanges false and all counts zero, and are never
  // split.
  if (aText == bText) return comparison;
  comparison.hasChanges = true;
  const auto a = splitLines(aText);
  const auto b = splitLines(bText);
  // For example, a=[p,q] and b=[p,r,s] gives changed 1 (q against r) and added 1 (s). A line
  // inserted near the top shifts every later index, so those lines all count as changed.
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    if (i >= a.size()) {
      ++comparison.added;
    } else if (i >= b.size()) {
      ++comparison.removed;
    } else if (a[i] != b[i]) {
      ++comparison.changed;
    }
  }
  return comparison;
}

std::string toJson(const VersionComparison& comparison) {
  JsonWriter json;
  json.beginObject()
      .key("hasChanges")
      .boolean(comparison.hasChanges)
      .key("added")
      .integer(static_cast<std::int64_t>(comparison.added))
      .key("removed")
      .integer(static_cast<std::int64_t>(comparison.removed))
      .key("changed")
      .integer(static_cast<std::int64_t>(comparison.changed))
      .endObject();
  return json.take();
}

}  // namespace quillory::engine
