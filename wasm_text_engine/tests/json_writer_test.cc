/*
 * Tests the JSON helpers. jsonEscape must change only quotes, backslashes and control bytes below
 * 0x20. formatNumber must print at most six significant digits with no trailing zeros. JsonWriter
 * must place commas and keep keys in the order they were written.
 */
#include "json_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace quillory::engine {
namespace {

TEST(JsonEscape, EscapesQuotesBackslashAndControlBytesOnly) {
  EXPECT_EQ(jsonEscape("say \"hi\" \\ ok"), "say \\\"hi\\\" \\\\ ok");
  EXPECT_EQ(jsonEscape("\b\f\n\r\t"), "\\b\\f\\n\\r\\t");
  EXPECT_EQ(jsonEscape(std::string("\0\x01\x1f", 3)), "\\u0000\\u0001\\u001f");
  // DEL and all bytes from 0x80 up pass through, so UTF-8 text stays as it is.
  EXPECT_EQ(jsonEscape("中文 😀 \x7f"), "中文 😀 \x7f");
  EXPECT_EQ(jsonEscape("\xff\xfe"), "\xff\xfe");  // invalid UTF-8 passes through as bytes
  EXPECT_EQ(jsonEscape("</script>"), "</script>");
}

TEST(FormatNumber, AtMostSixSignificantDigitsShortestForm) {
  const struct {
    double value;
    std::string_view text;
  } cases[] = {{1, "1"}, {0.5, "0.5"},  {5.0 / 6, "0.833333"}, {4.0 / 7, "0.571429"},
               {0, "0"}, {0.25, "0.25"}};
  // 5.0 / 6 rounds to six significant digits as 0.833333, while 1 prints without a decimal point.
  for (const auto& c : cases) EXPECT_EQ(formatNumber(c.value), c.text) << c.value;
}

TEST(JsonWriter, PlacesCommasAndKeepsKeyOrder) {
  JsonWriter json;
  json.beginObject()
      .key("b")
      .integer(-2)
      .key("a")
      .beginArray()
      .boolean(true)
      .string("x")
      .beginObject()
      .endObject()
      .endArray()
      .key("c")
      .real(0.5)
      .key("d")
      .stringArray({})
      .endObject();
  EXPECT_EQ(json.take(), R"({"b":-2,"a":[true,"x",{}],"c":0.5,"d":[]})");
  // take hands over the buffer, so a second call returns the empty string.
  EXPECT_EQ(json.take(), "");
}

}  // namespace
}  // namespace quillory::engine
