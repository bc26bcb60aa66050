/*
 * Picks a Content-Type from a file name's extension by searching a fixed table in order, and tests
 * Content-Type headers for the JSON and form media types. Both lowercase only the ASCII letters,
 * so letter case is ignored without depending on the locale.
 */
#include "http/mime_types.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace quillory::http {
namespace {

// The array's size must equal the number of entries. Text types carry charset=utf-8.
constexpr std::array<std::pair<std::string_view, std::string_view>, 34> kTypes{{
    {"html", "text/html; charset=utf-8"},
    {"htm", "text/html; charset=utf-8"},
    {"js", "text/javascript; charset=utf-8"},
    {"mjs", "text/javascript; charset=utf-8"},
    {"css", "text/css; charset=utf-8"},
    {"json", "application/json; charset=utf-8"},
    {"map", "application/json; charset=utf-8"},
    {"webmanifest", "application/manifest+json; charset=utf-8"},
    {"txt", "text/plain; charset=utf-8"},
    {"md", "text/markdown; charset=utf-8"},
    {"xml", "application/xml; charset=utf-8"},
    {"wasm", "application/wasm"},
    {"svg", "image/svg+xml"},
    {"png", "image/png"},
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"gif", "image/gif"},
    {"webp", "image/webp"},
    {"avif", "image/avif"},
    {"ico", "image/x-icon"},
    {"bmp", "image/bmp"},
    {"woff", "font/woff"},
    {"woff2", "font/woff2"},
    {"ttf", "font/ttf"},
    {"otf", "font/otf"},
    {"eot", "application/vnd.ms-fontobject"},
    {"pdf", "application/pdf"},
    {"zip", "application/zip"},
    {"mp3", "audio/mpeg"},
    {"wav", "audio/wav"},
    {"ogg", "audio/ogg"},
    {"mp4", "video/mp4"},
    {"webm", "video/webm"},
    {"apk", "application/vnd.android.package-archive"},
}};

}  // namespace

std::string_view mime_type_for(std::string_view file_name) {
  const std::size_t dot = file_name.rfind('.');
  const std::size_t slash = file_name.rfind('/');
  // A dot before the last slash belongs to a directory name, as in "a.b/readme". Such a name, like
  // one with no dot at all, has no extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
    return "application/octet-stream";
  }
  // The extension is everything after the last dot, so "archive.tar.gz" gives "gz", and "file."
  // gives an empty extension that matches nothing.
  std::string extension(file_name.substr(dot + 1));
  std::ranges::transform(extension, extension.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  for (const auto& [known, type] : kTypes) {
    if (known == extension) return type;
  }
  return "application/octet-stream";
}

namespace {

// Whether a Content-Type header names `wanted` (lower case), in any letter case and optionally
// followed by parameters.
bool names_media_type(std::string_view content_type, std::string_view wanted) {
  constexpr std::string_view kBlanks = " \t";
  // Drops the parameters after the first semicolon, then trims spaces and tabs: " Application/JSON
  // ; charset=utf-8" becomes "Application/JSON", which matches "application/json".
  std::string_view type = content_type.substr(0, content_type.find(';'));
  const std::size_t first = type.find_first_not_of(kBlanks);
  // A header that is empty or all blanks before any semicolon names no type.
  if (first == std::string_view::npos) return false;
  type = type.substr(first, type.find_last_not_of(kBlanks) - first + 1);
  // The lengths must match too, so "application/jsonx" is refused. Only the header's side is
  // lowercased, which is why `wanted` must already be lower case.
  return std::ranges::equal(type, wanted, [](char a, char b) {
    return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
  });
}

}  // namespace

bool is_json_media_type(std::string_view content_type) {
  return names_media_type(content_type, "application/json");
}

bool is_form_media_type(std::string_view content_type) {
  return names_media_type(content_type, "application/x-www-form-urlencoded");
}

}  // namespace quillory::http
