#include "uploads/served_types.h"

#include <array>

#include "uploads/stored_names.h"

namespace quillory::uploads {
namespace {

struct KnownType {
  std::string_view extension;
  std::string_view content_type;
  bool attachment;
};

// Pictures, sound, video and plain text show inline; SVG and PDF keep their type, so that an
// <img> or a viewer the user opens still reads them, but are never shown as a page here (SVG
// and PDF can carry script). HTML, XML and everything unlisted go out as bytes to download.
constexpr std::array kKnownTypes = {
    KnownType{"png", "image/png", false},
    KnownType{"jpg", "image/jpeg", false},
    KnownType{"jpeg", "image/jpeg", false},
    KnownType{"gif", "image/gif", false},
    KnownType{"webp", "image/webp", false},
    KnownType{"bmp", "image/bmp", false},
    KnownType{"ico", "image/x-icon", false},
    KnownType{"avif", "image/avif", false},
    KnownType{"mp3", "audio/mpeg", false},
    KnownType{"wav", "audio/wav", false},
    KnownType{"ogg", "audio/ogg", false},
    KnownType{"mp4", "video/mp4", false},
    KnownType{"webm", "video/webm", false},
    KnownType{"txt", "text/plain; charset=utf-8", false},
    KnownType{"md", "text/plain; charset=utf-8", false},
    KnownType{"markdown", "text/plain; charset=utf-8", false},
    KnownType{"csv", "text/plain; charset=utf-8", false},
    KnownType{"log", "text/plain; charset=utf-8", false},
    KnownType{"svg", "image/svg+xml", true},
    KnownType{"pdf", "application/pdf", true},
};

bool is_plain_ascii(char c) {
  return c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '%' && c != ';';
}

bool is_attribute_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("!#$&+-.^_`|~").find(c) != std::string_view::npos;
}

}  // namespace

ServedType served_type(std::string_view stored_name) {
  if (const auto extension = clean_extension(stored_name)) {
    for (const auto& known : kKnownTypes) {
      if (known.extension == *extension) {
        return ServedType{std::string(known.content_type), known.attachment};
      }
    }
  }
  return ServedType{"application/octet-stream", true};
}

std::string content_disposition(bool attachment, std::string_view original_name) {
  std::string fallback;
  std::string encoded;
  constexpr std::string_view kHex = "0123456789ABCDEF";
  for (const char c : original_name) {
    fallback += is_plain_ascii(c) ? c : '_';
    if (is_attribute_char(c)) {
      encoded += c;
    } else {
      const auto byte = static_cast<unsigned char>(c);
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0xF];
    }
  }
  if (fallback.empty()) fallback = "download";
  return std::string(attachment ? "attachment" : "inline") + "; filename=\"" + fallback +
         "\"; filename*=UTF-8''" + encoded;
}

}  // namespace quillory::uploads
