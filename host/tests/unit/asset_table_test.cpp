/*
 * Tests the packed asset table, MIME type detection and content policy reading against tables
 * built in memory. PackedTable compresses each file with Brotli into one shared blob and records
 * each entry's path, offset, compressed size and plain size. The tests then resolve requests,
 * decompress entries and damage entries to check that validation and decompression catch it.
 */
#include "core/asset_table.hpp"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "core/content_policy.hpp"
#include "core/mime_types.hpp"

namespace quillory {
namespace {

// A table packed the way the packer does it, from path -> contents.
class PackedTable {
 public:
  // std::map iterates in path order, so the entries come out sorted, which validate() checks for.
  explicit PackedTable(const std::map<std::string, std::string>& files) {
    for (const auto& [path, contents] : files) {
      // The buffer is sized for the worst case; size goes in as the capacity and comes back as the
      // bytes written.
      std::vector<std::uint8_t> compressed(BrotliEncoderMaxCompressedSize(contents.size()));
      std::size_t size = compressed.size();
      // The arguments are Brotli quality 5 and a window of 2^22 bytes, in generic mode.
      BrotliEncoderCompress(5, 22, BROTLI_MODE_GENERIC, contents.size(),
                            reinterpret_cast<const std::uint8_t*>(contents.data()), &size,
                            compressed.data());
      paths_.push_back(path);
      // The fields are path, offset into the blob, compressed size and plain size. The path is set
      // in a second pass, once paths_ has stopped growing and its strings no longer move.
      entries_.push_back({{}, blob_.size(), size, contents.size()});
      // Only the bytes actually written are appended, so the next entry's offset is the blob's
      // length so far.
      blob_.insert(blob_.end(), compressed.begin(), compressed.begin() + static_cast<long>(size));
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) entries_[i].path = paths_[i];
  }

  // The table is built over entries_ and blob_ as they stand at the call, so the tests edit
  // entries() before calling this to get a damaged table.
  AssetTable table() const { return AssetTable(entries_, blob_); }
  std::vector<AssetEntry>& entries() { return entries_; }

 private:
  std::vector<std::string> paths_;
  std::vector<AssetEntry> entries_;
  std::vector<unsigned char> blob_;
};

const std::map<std::string, std::string> kSite{
    {"/index.html", "<!doctype html><title>start</title>"},
    {"/about.html", "about page"},
    {"/docs/index.html", "docs page"},
    {"/docs", "a file named docs"},
    {"/vditor/dist/js/lute/lute.min.js", "var Lute = {};"},
    {"/wasm_text_engine/text_engine.wasm", std::string("\0asm\1\0\0\0", 8)},
};

// Lookup tries the exact path, then the path plus .html, then the folder's index.html, and finally
// /index.html. For example, /docs is served as the file /docs because an exact match wins, while
// /docs/ reaches /docs/index.html. An unknown path such as /no/such/file.js lands on the start
// page.
TEST(AssetTable, ResolvesExactThenHtmlThenFolderIndexThenTheStartPage) {
  PackedTable packed(kSite);
  const auto table = packed.table();
  // Resolution is only exercised on a table that passes validation.
  ASSERT_TRUE(table.validate());
  const struct {
    std::string_view request, served;
  } cases[] = {
      {"/", "/index.html"},
      {"", "/index.html"},
      {"/index.html", "/index.html"},
      {"/about", "/about.html"},
      {"/about.html", "/about.html"},
      {"/docs", "/docs"},
      {"/docs/", "/docs/index.html"},
      {"/vditor/dist/js/lute/lute.min.js", "/vditor/dist/js/lute/lute.min.js"},
      {"/no/such/file.js", "/index.html"},
      {"/Index.html", "/index.html"},
  };
  for (const auto& c : cases) {
    const auto* entry = table.resolve(c.request);
    ASSERT_NE(entry, nullptr) << c.request;
    EXPECT_EQ(entry->path, c.served) << c.request;
  }
}

TEST(AssetTable, DecompressesTheServedFile) {
  PackedTable packed(kSite);
  const auto table = packed.table();
  for (const auto& [path, contents] : kSite) {
    // find takes the stored path exactly; contents gives a false result when it cannot produce the
    // bytes, and ASSERT_TRUE reports that.
    const auto bytes = table.contents(*table.find(path));
    ASSERT_TRUE(bytes) << path;
    EXPECT_EQ(*bytes, contents);
  }
}

// Without /index.html the final fallback has nothing to serve, so an unknown path resolves to null
// while exact paths still resolve.
TEST(AssetTable, AnswersNothingWithoutAStartPage) {
  PackedTable packed(std::map<std::string, std::string>{{"/app.js", "x"}});
  EXPECT_EQ(packed.table().resolve("/missing"), nullptr);
  EXPECT_NE(packed.table().resolve("/app.js"), nullptr);
}

TEST(AssetTable, ValidationFindsAnUnsortedIndexAndOffsetsOutsideTheBlob) {
  PackedTable unsorted(kSite);
  // Swapping the first two sorted entries breaks the order that validate() requires.
  std::swap(unsorted.entries()[0], unsorted.entries()[1]);
  EXPECT_FALSE(unsorted.table().validate());

  PackedTable outside(kSite);
  // The last entry's data ends exactly at the end of the blob, so one more byte runs past it.
  outside.entries().back().compressedSize += 1;
  EXPECT_FALSE(outside.table().validate());

  PackedTable corrupt(kSite);
  // A wrong plain size is not checked by validate() here; decompression itself fails, so contents
  // yields nothing.
  corrupt.entries().front().size += 1;
  EXPECT_FALSE(corrupt.table().contents(corrupt.entries().front()));
}

// A known extension decides the type whatever its case, as .MJS shows. Without a usable extension
// the first bytes decide: markup after leading spaces is HTML, readable text is plain text, and
// bytes with control characters fall to octet-stream. The name /.hidden counts as having no
// extension.
TEST(MimeTypes, ComeFromTheExtensionElseFromTheFirstBytes) {
  const struct {
    std::string_view path, contents, type;
  } cases[] = {
      {"/index.html", "", "text/html; charset=utf-8"},
      {"/vditor/dist/js/lute/lute.min.js", "", "text/javascript; charset=utf-8"},
      {"/assets/index.MJS", "", "text/javascript; charset=utf-8"},
      {"/style.css", "", "text/css; charset=utf-8"},
      {"/wasm_text_engine/text_engine.wasm", "", "application/wasm"},
      {"/manifest.webmanifest", "", "application/manifest+json; charset=utf-8"},
      {"/icon.svg", "", "image/svg+xml"},
      {"/fonts/a.woff2", "", "font/woff2"},
      {"/data.json", "", "application/json; charset=utf-8"},
      {"/png-without-extension", "\x89PNG\r\n\x1a\nrest", "image/png"},
      {"/wasm-without-extension", std::string_view("\0asm\1\0\0\0", 8), "application/wasm"},
      {"/page", "  <!DOCTYPE html><html>", "text/html; charset=utf-8"},
      {"/LICENSE", "MIT License\n", "text/plain; charset=utf-8"},
      {"/blob.bin", std::string_view("\x01\x02\0\x03", 4), "application/octet-stream"},
      {"/.hidden", "plain", "text/plain; charset=utf-8"},
  };
  for (const auto& c : cases) EXPECT_EQ(mimeTypeFor(c.path, c.contents), c.type) << c.path;
}

// The policy is the first line of the policy asset with surrounding spaces and the CR removed. An
// empty or blank line, a control byte or a non-ASCII byte yields no policy at all.
TEST(ContentPolicy, IsTheFirstLineOfThePolicyFileWhenThereIsOne) {
  const struct {
    const char* file;  // nullptr: the table has no policy file
    std::optional<std::string> policy;
  } cases[] = {
      {"script-src 'self' 'wasm-unsafe-eval'; object-src 'none'\n",
       "script-src 'self' 'wasm-unsafe-eval'; object-src 'none'"},
      {"  default-src 'self'  \r\nsecond line", "default-src 'self'"},
      {nullptr, std::nullopt},
      {"", std::nullopt},
      {" \n", std::nullopt},
      {"script-src 'self' \x01", std::nullopt},
      {"img-src caf\xc3\xa9.example", std::nullopt},
  };
  for (const auto& c : cases) {
    auto files = kSite;
    // Each case packs its own table: kSite plus the policy file when the case gives one.
    if (c.file != nullptr) files.emplace(std::string(kContentPolicyAssetPath), c.file);
    PackedTable packed(files);
    EXPECT_EQ(contentSecurityPolicy(packed.table()), c.policy) << (c.file ? c.file : "(none)");
  }
  // Only text/html, with or without parameters, carries the policy; the XHTML type does not.
  EXPECT_TRUE(carriesContentPolicy("text/html; charset=utf-8"));
  EXPECT_TRUE(carriesContentPolicy("text/html"));
  EXPECT_FALSE(carriesContentPolicy("text/javascript; charset=utf-8"));
  EXPECT_FALSE(carriesContentPolicy("application/xhtml+xml"));
}

}  // namespace
}  // namespace quillory
