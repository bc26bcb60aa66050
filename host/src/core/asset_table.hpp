#pragma once
// The web UI compiled into the program: request paths mapped to Brotli-compressed file contents.
// The packer sorts the index by path (byte order) and appends every file to one blob.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/outcome.hpp"

namespace quillory {

struct AssetEntry {
  std::string_view path;  // request path, beginning with "/"
  std::uint64_t offset;   // of the compressed bytes in the blob
  std::uint64_t compressedSize;
  std::uint64_t size;  // once decompressed
};

class AssetTable {
 public:
  AssetTable(std::span<const AssetEntry> sortedEntries, std::span<const unsigned char> blob);

  // Fails when the index is unsorted, has duplicates or points outside the blob.
  Status validate() const;

  std::size_t size() const { return entries_.size(); }
  const AssetEntry* find(std::string_view path) const;

  // The asset that answers a request path: "/" means "/index.html"; a path that is not in the
  // table is tried with ".html" appended, then followed by "/index.html", and finally
  // "/index.html" itself answers. Null only when the table has no "/index.html".
  const AssetEntry* resolve(std::string_view requestPath) const;

  Outcome<std::string> contents(const AssetEntry& entry) const;

 private:
  std::span<const AssetEntry> entries_;
  std::span<const unsigned char> blob_;
};

// The table linked into this program (generated from the web UI's build output).
AssetTable bundledAssetTable();

}  // namespace quillory
