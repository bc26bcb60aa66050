/*
 * Chooses a MIME type for a path and its contents. A known extension in the sorted table decides
 * first; text types there carry a UTF-8 charset. Otherwise the contents are sniffed in order:
 * leading signatures, the WebP container, HTML or SVG markup near the start, and finally text or
 * binary.
 */
#include "core/mime_types.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "core/utf8.hpp"

namespace quillory {
namespace {

// Text types carry their charset: the web UI's files are UTF-8, and the engine would otherwise
// guess from the page.
constexpr std::array<std::pair<std::string_view, std::string_view>, 39> kByExtension{{
    {"avif", "image/avif"},
    {"bmp", "image/bmp"},
    {"cjs", "text/javascript; charset=utf-8"},
    {"css", "text/css; charset=utf-8"},
    {"csv", "text/csv; charset=utf-8"},
    {"eot", "application/vnd.ms-fontobject"},
    {"gif", "image/gif"},
    {"htm", "text/html; charset=utf-8"},
    {"html", "text/html; charset=utf-8"},
    {"ico", "image/x-icon"},
    {"jpeg", "image/jpeg"},
    {"jpg", "image/jpeg"},
    {"js", "text/javascript; charset=utf-8"},
    {"json", "application/json; charset=utf-8"},
    {"map", "application/json; charset=utf-8"},
    {"md", "text/markdown; charset=utf-8"},
    {"mjs", "text/javascript; charset=utf-8"},
    {"mp3", "audio/mpeg"},
    {"mp4", "video/mp4"},
    {"ogg", "audio/ogg"},
    {"otf", "font/otf"},
    {"pdf", "application/pdf"},
    {"png", "image/png"},
    {"svg", "image/svg+xml"},
    {"ts", "text/plain; charset=utf-8"},
    {"ttf", "font/ttf"},
    {"txt", "text/plain; charset=utf-8"},
    {"wasm", "application/wasm"},
    {"wav", "audio/wav"},
    {"weba", "audio/webm"},
    {"webm", "video/webm"},
    {"webmanifest", "application/manifest+json; charset=utf-8"},
    {"webp", "image/webp"},
    {"woff", "font/woff"},
    {"woff2", "font/woff2"},
    {"xhtml", "application/xhtml+xml; charset=utf-8"},
    {"xml", "application/xml; charset=utf-8"},
    {"yaml", "text/yaml; charset=utf-8"},
    {"zip", "application/zip"},
}};

// lower_bound in mimeTypeFor needs the table ordered by extension, so a new entry out of order
// fails compilation.
static_assert(std::ranges::is_sorted(kByExtension, {},
                                     [](const auto& entry) { return entry.first; }));

// The signatures are tested in order as prefixes of the contents, and the first match wins.
constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kBySignature{{
    {"\x89PNG\r\n\x1a\n", "image/png"},
    {"\xFF\xD8\xFF", "image/jpeg"},
    {"GIF87a", "image/gif"},
    {"GIF89a", "image/gif"},
    {"%PDF-", "application/pdf"},
    {std::string_view("\0asm", 4), "application/wasm"},
    {"wOFF", "font/woff"},
    {"wOF2", "font/woff2"},
    {"PK\x03\x04", "application/zip"},
    {"\x1F\x8B", "application/gzip"},
}};

std::string lowerExtension(std::string_view path) {
  const auto slash = path.rfind('/');
  const auto name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const auto dot = name.rfind('.');
  // No dot, or a dot only at the start as in ".bashrc", gives no extension; only the last path
  // component is searched, so "a.d/file" has none.
  if (dot == std::string_view::npos || dot == 0) return {};
  std::string extension(name.substr(dot + 1));
  std::ranges::transform(extension, extension.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::ranges::equal(text.substr(0, prefix.size()), prefix, [](char a, char b) {
           // Only the text side is lowered, so prefix must already be in lower case.
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

std::string sniff(std::string_view contents) {
  for (const auto& [signature, type] : kBySignature) {
    if (contents.starts_with(signature)) return std::string(type);
  }
  // WebP needs both "RIFF" at the start and "WEBP" at offset 8, so at least 12 bytes.
  if (contents.size() >= 12 && contents.substr(0, 4) == "RIFF" && contents.substr(8, 4) == "WEBP") {
    return "image/webp";
  }
  // Markup is looked for only in the first 512 bytes, after leading whitespace.
  const auto text = trimWhitespace(contents.substr(0, 512));
  if (startsWithIgnoringCase(text, "<!doctype html") || startsWithIgnoringCase(text, "<html")) {
    return "text/html; charset=utf-8";
  }
  if (startsWithIgnoringCase(text, "<svg")) return "image/svg+xml";
  const auto sample = contents.substr(0, 4096);
  // A NUL anywhere in the first 4096 bytes marks the contents as binary.
  const bool binary = sample.find('\0') != std::string_view::npos;
  // The sample may end inside a character, which is no sign of binary data.
  if (!binary && (isValidUtf8(contents) || contents.size() > sample.size())) {
    return "text/plain; charset=utf-8";
  }
  return "application/octet-stream";
}

}  // namespace

std::string mimeTypeFor(std::string_view path, std::string_view contents) {
  const auto extension = lowerExtension(path);
  const auto known = std::ranges::lower_bound(kByExtension, extension, {},
                                              [](const auto& entry) { return entry.first; });
  // Extensions match exactly after lower-casing, so "PNG" finds png; a missing or unknown
  // extension falls through to sniffing.
  if (known != kByExtension.end() && known->first == extension) return std::string(known->second);
  return sniff(contents);
}

}  // namespace quillory
