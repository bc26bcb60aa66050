/*
 * Tests decodeDataUrlOrText, which passes ordinary text through unchanged and decodes the base64
 * found after a data: prefix. It also tests the base64 codec that decoding relies on.
 */
#include "core/data_url.hpp"

#include <gtest/gtest.h>

#include "core/base64.hpp"

namespace quillory {
namespace {

// Only a lowercase data: prefix counts, so Data:x,aGk= comes back as text. The media type is
// ignored: data:text/plain,aGVsbG8= still decodes to hello, and data:, gives empty bytes.
TEST(DecodeDataUrlOrText, DecodesTheBase64AfterTheFirstCommaWhateverTheHeader) {
  const struct {
    std::string_view content, bytes;
  } cases[] = {
      {"plain text", "plain text"},
      {"data", "data"},
      {"Data:x,aGk=", "Data:x,aGk="},
      {"data:image/png;base64,iVBORw0KGgo=", "\x89PNG\r\n\x1a\n"},
      {"data:text/plain,aGVsbG8=", "hello"},
      {"data:,", ""},
  };
  for (const auto& c : cases) {
    const auto bytes = decodeDataUrlOrText(c.content);
    ASSERT_TRUE(bytes) << c.content << ": " << bytes.error();
    EXPECT_EQ(*bytes, c.bytes) << c.content;
  }
}

TEST(DecodeDataUrlOrText, RefusesDataUrlsWithoutACommaOrWithBadBase64) {
  const auto noComma = decodeDataUrlOrText("data:text/plain");
  ASSERT_FALSE(noComma);
  EXPECT_EQ(noComma.error(), "invalid data url");

  for (const std::string_view bad :
       {"data:text/plain,hello", "data:,aGk", "data:,aG k=", "data:,aGk==", "data:a,b,aGk="}) {
    const auto bytes = decodeDataUrlOrText(bad);
    ASSERT_FALSE(bytes) << bad;
    EXPECT_TRUE(bytes.error().starts_with("Invalid Base64 text at offset")) << bytes.error();
  }
}

TEST(Base64, RoundTripsEveryByte) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  // Lengths 0 to 3 cover every padding case; 256 covers every byte value.
  for (std::size_t length : {0u, 1u, 2u, 3u, 255u, 256u}) {
    const auto prefix = bytes.substr(0, length);
    const auto decoded = decodeBase64(encodeBase64(prefix));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, prefix);
  }
  EXPECT_EQ(encodeBase64("hi"), "aGk=");
}

}  // namespace
}  // namespace quillory
