/*
 * Serves the compiled-in web UI from a sorted index of AssetEntry records over one blob of
 * Brotli-compressed files. validate checks what find and contents rely on: paths begin with '/',
 * they rise strictly in byte order (which also rules out duplicates), and each compressed range
 * lies inside the blob. find binary-searches the index, resolve tries fallback paths through find,
 * and contents decompresses one entry.
 */
#include "core/asset_table.hpp"

#include <brotli/decode.h>

#include <algorithm>

namespace quillory {

AssetTable::AssetTable(std::span<const AssetEntry> sortedEntries,
                       std::span<const unsigned char> blob)
    : entries_(sortedEntries), blob_(blob) {}

Status AssetTable::validate() const {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const auto& entry = entries_[i];
    if (!entry.path.starts_with('/')) {
      return Failure{"asset path does not begin with /: " + std::string(entry.path)};
    }
    if (i > 0 && !(entries_[i - 1].path < entry.path)) {
      return Failure{"asset index is not sorted at " + std::string(entry.path)};
    }
    // Checking offset first and then comparing against size minus offset keeps the arithmetic from
    // wrapping. For example, a blob of 100 with offset 90 and compressedSize 20 fails.
    if (entry.offset > blob_.size() || entry.compressedSize > blob_.size() - entry.offset) {
      return Failure{"asset lies outside the blob: " + std::string(entry.path)};
    }
  }
  return succeeded();
}

const AssetEntry* AssetTable::find(std::string_view path) const {
  const auto found = std::lower_bound(
      entries_.begin(), entries_.end(), path,
      [](const AssetEntry& entry, std::string_view wanted) { return entry.path < wanted; });
  return found != entries_.end() && found->path == path ? &*found : nullptr;
}

const AssetEntry* AssetTable::resolve(std::string_view requestPath) const {
  if (requestPath.empty() || requestPath == "/") return find("/index.html");
  const std::string path(requestPath);
  const std::string folderIndex = path.ends_with('/') ? path + "index.html" : path + "/index.html";
  // For "/docs" the tries are /docs, /docs.html, /docs/index.html and then /index.html; the first
  // one found wins.
  for (const auto& candidate : {path, path + ".html", folderIndex, std::string("/index.html")}) {
    if (const auto* entry = find(candidate)) return entry;
  }
  return nullptr;
}

Outcome<std::string> AssetTable::contents(const AssetEntry& entry) const {
  std::string bytes(entry.size, '\0');
  std::size_t decodedSize = bytes.size();
  const auto result =
      BrotliDecoderDecompress(entry.compressedSize, blob_.data() + entry.offset, &decodedSize,
                              reinterpret_cast<std::uint8_t*>(bytes.data()));
  // Decoding succeeds only if it fills exactly the recorded size, so a short stream counts as
  // corrupt too.
  if (result != BROTLI_DECODER_RESULT_SUCCESS || decodedSize != entry.size) {
    return Failure{"asset is corrupt: " + std::string(entry.path)};
  }
  return bytes;
}

}  // namespace quillory
