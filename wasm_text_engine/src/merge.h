// Position-aligned three-way merge and a quick positional change count.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillory::engine {

enum class MergeStrategy { kLocal, kRemote, kManual };

// "local" and "remote" name their strategies; anything else is manual.
MergeStrategy parseMergeStrategy(std::string_view name);

struct MergeConflict {
  std::size_t line = 0;  // from 1
  std::string local;
  std::string remote;
};

struct MergeResult {
  std::string mergedText;
  std::vector<MergeConflict> conflicts;
};

// Merges line i of the three texts for every i (a missing line counts as empty): a side that
// matches the base yields to the other; two different changes follow the strategy, and the manual
// strategy writes a conflict block and records the conflict.
MergeResult merge3(std::string_view base, std::string_view local, std::string_view remote,
                   MergeStrategy strategy);
std::string toJson(const MergeResult& result);

struct VersionComparison {
  bool hasChanges = false;
  std::size_t added = 0;
  std::size_t removed = 0;
  std::size_t changed = 0;
};

// Counts, index by index, lines only in b (added), only in a (removed) and differing (changed).
VersionComparison compareVersions(std::string_view a, std::string_view b);
std::string toJson(const VersionComparison& comparison);

}  // namespace quillory::engine
