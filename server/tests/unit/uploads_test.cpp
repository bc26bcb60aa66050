// The pure parts of uploads: the multipart reader, the names the service gives files, and how a
// stored file is answered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "uploads/multipart_reader.h"
#include "uploads/served_types.h"
#include "uploads/stored_names.h"

namespace quillory::uploads {
namespace {

// Records what the reader hands on, as one line per part, with the data pieces joined.
class Recorder final : public PartSink {
 public:
  void begin_part(const PartHeader& header) override {
    parts.push_back(header.name + "|" + header.filename.value_or("<none>") + "|" +
                    header.content_type + "|");
  }
  void part_data(std::string_view bytes) override {
    // The reader must never hand on an empty piece of data.
    ASSERT_FALSE(bytes.empty());
    parts.back() += bytes;
  }
  // The closing "$" shows that end_part was called, so a part that was never closed stays visible
  // in the result.
  void end_part() override { parts.back() += "$"; }
  std::vector<std::string> parts;
};

// Feeds `body` in pieces of `piece` bytes and finishes; answers the parts or the error.
std::vector<std::string> read(std::string_view body, std::size_t piece,
                              std::string_view boundary = "XyZ") {
  MultipartReader reader(boundary);
  Recorder recorder;
  try {
    // The last piece may be shorter than piece.
    for (std::size_t at = 0; at < body.size(); at += piece) {
      reader.feed(body.substr(at, piece), recorder);
    }
    // Without this call an unfinished body would go unnoticed, since only finish can tell that
    // input stopped early.
    reader.finish();
  } catch (const MultipartError& error) {
    // An error becomes the sole element, so the error cases compare the same way as part lists.
    return {std::string("error: ") + error.what()};
  }
  return recorder.parts;
}

TEST(MultipartReader, reads_the_same_parts_however_the_body_is_split) {
  // The body checks several rules: the preamble is skipped, escaped quotes in the filename are
  // unescaped, and header names ignore case. "--Xy not a boundary" stays in the data, an unquoted
  // name is accepted, and text after the closing boundary is ignored even when it repeats the
  // boundary.
  const std::string body =
      "preamble\r\n--XyZ\r\n"
      "Content-Disposition: form-data; name=\"files[]\"; filename=\"a \\\"q\\\".png\"\r\n"
      "content-type: image/png\r\n\r\n"
      "\r\n--Xy not a boundary\r\n--XyZ\r\n"
      "Content-Disposition: form-data; name=uploadDir\r\n\r\nuploads\r\n--XyZ\r\n"
      "Content-Disposition: form-data; name=\"empty\"; filename=\"\"\r\n\r\n\r\n"
      "--XyZ--\r\nepilogue --XyZ\r\n";
  // The CRLF right before each "--XyZ" belongs to the delimiter, so the first part's data ends at
  // "boundary".
  const std::vector<std::string> expected = {
      "files[]|a \"q\".png|image/png|\r\n--Xy not a boundary$",
      "uploadDir|<none>||uploads$",
      "empty|||$",
  };
  // Piece sizes from 1 byte up to the whole body split boundaries and headers at many different
  // offsets.
  for (const std::size_t piece : {1, 2, 3, 7, 64, 4096}) {
    EXPECT_EQ(read(body, piece), expected) << "pieces of " << piece;
  }
  // Without a preamble the body starts right at the boundary.
  EXPECT_EQ(read("--XyZ\r\nContent-Disposition: form-data; name=a\r\n\r\n1\r\n--XyZ--", 5),
            std::vector<std::string>{"a|<none>||1$"});
}

TEST(MultipartReader, names_what_breaks_the_syntax) {
  const std::string header = "--XyZ\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n";
  // Each body breaks one rule, including the 8192-byte limit on a part's header block.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "The body ends before its closing boundary"},
      {header + "no end", "The body ends before its closing boundary"},
      {"--XyZ" + std::string(10000, 'x'), "A boundary is followed by something other than"},
      {"--XyZ\r\nContent-Disposition: form-data; name=\"a" + std::string(9000, 'x'),
       "A part header is longer than 8192 bytes"},
      {"--XyZ\r\nContent-Disposition: form-data; name=\"a\r\n\r\n\r\n--XyZ--",
       "A part header has an unclosed quoted value"},
      {"--XyZ\r\nno colon\r\n\r\n\r\n--XyZ--", "A part header line has no colon"},
      {"--XyZ\r\nContent-Disposition: attachment; name=a\r\n\r\n\r\n--XyZ--",
       "A part is not form data"},
      {"--XyZ\r\n\r\nno header\r\n--XyZ--", "A part has no form field name"},
  };
  for (const auto& [body, message] : cases) {
    // Pieces of 3 bytes make each error show up partway through feeding, not on the first call.
    const auto parts = read(body, 3);
    ASSERT_EQ(parts.size(), 1u) << body.substr(0, 60);
    // Only the message's start is compared, so it may carry further detail.
    EXPECT_TRUE(parts[0].starts_with("error: " + message)) << parts[0];
  }
}

TEST(MultipartReader, finds_the_boundary_of_a_form_content_type) {
  // The media type and parameter names match without regard to case, spaces around ';' are
  // allowed, and a quoted value is unquoted. A missing, empty or 71-character boundary is refused,
  // as is any type other than multipart/form-data.
  EXPECT_EQ(form_boundary("multipart/form-data; boundary=abc"), "abc");
  EXPECT_EQ(form_boundary("Multipart/Form-Data ; charset=x; boundary=\"a b\""), "a b");
  EXPECT_EQ(form_boundary("multipart/form-data"), std::nullopt);
  EXPECT_EQ(form_boundary("multipart/form-data; boundary="), std::nullopt);
  EXPECT_EQ(form_boundary("multipart/form-data; boundary=" + std::string(71, 'b')), std::nullopt);
  EXPECT_EQ(form_boundary("multipart/mixed; boundary=abc"), std::nullopt);
  EXPECT_EQ(form_boundary("application/json"), std::nullopt);
}

TEST(StoredNames, are_random_with_a_clean_extension_and_nothing_else_passes) {
  const std::vector<std::pair<std::string, std::string>> extensions = {
      {"photo.PNG", ".png"},
      {"a.tar.gz", ".gz"},
      {"../../etc/passwd", ""},
      {".bashrc", ""},
      {"x.p/ng", ""},
      {"evil.ht ml", ""},
      {"dir.d/file", ""},
      {"a.abcdefghijk", ""},
      {"C:\\dir\\n.Jpeg", ".jpeg"},
      {"no-extension", ""},
      {std::string("n\0.png", 6), ".png"},
  };
  for (const auto& [original, extension] : extensions) {
    const std::string name = new_stored_name(original);
    // Names are 32 characters plus the lowercased extension. An extension counts only if it
    // follows the last dot of the last path part, contains no slash or space, and is at most 10
    // letters: "a.abcdefghijk" with 11 letters gets none.
    EXPECT_EQ(name.size(), 32 + extension.size()) << original;
    EXPECT_TRUE(name.ends_with(extension)) << original;
    EXPECT_TRUE(is_stored_name(name)) << name;
  }
  // Two names for the same original differ.
  EXPECT_NE(new_stored_name("a.png"), new_stored_name("a.png"));
  for (const std::string bad :
       {"", "../quillory.db", "0123456789abcdef0123456789ABCDEF",
        "0123456789abcdef0123456789abcdef.", "0123456789abcdef0123456789abcdef/x",
        "0123456789abcdef0123456789abcdef.png.", "0123456789abcdef"}) {
    // Rejects uppercase, a bare or trailing dot, a slash, two extensions, and a short stem.
    EXPECT_FALSE(is_stored_name(bad)) << bad;
  }
}

TEST(StoredNames, shows_original_names_without_control_characters_and_bounded) {
  // NUL, CR and LF each become '_'. Path text is kept, since the result is only for display.
  EXPECT_EQ(displayable_name(std::string("a\0b\r\n.png", 9)), "a_b__.png");
  EXPECT_EQ(displayable_name("../../etc/passwd"), "../../etc/passwd");
  // Bytes that are not valid UTF-8 make the name unusable.
  EXPECT_EQ(displayable_name("\xff\xfe.png"), std::nullopt);
  std::string long_name(300, 'x');
  long_name += ".png";
  std::string shortened(251, 'x');
  shortened += ".png";
  // 304 bytes are cut to 255 by trimming before the extension: 251 'x' plus ".png".
  EXPECT_EQ(displayable_name(long_name), shortened);
  // Shortened between characters, never inside one.
  std::string wide;
  for (int i = 0; i < 100; ++i) wide += "\xe6\x96\x87";
  // 100 three-byte characters make 300 bytes. 255 is 85 whole characters, so the cut falls between
  // characters.
  EXPECT_EQ(displayable_name(wide)->size(), 255u);
}

TEST(ServedTypes, come_from_the_allow_list_and_send_pages_as_downloads) {
  const std::vector<std::tuple<std::string, std::string, bool>> cases = {
      {"a.png", "image/png", false},
      {"a.jpeg", "image/jpeg", false},
      {"a.txt", "text/plain; charset=utf-8", false},
      {"a.svg", "image/svg+xml", true},
      {"a.pdf", "application/pdf", true},
      {"a.html", "application/octet-stream", true},
      {"a.xml", "application/octet-stream", true},
      {"a.js", "application/octet-stream", true},
      {"a", "application/octet-stream", true},
  };
  for (const auto& [name, type, attachment] : cases) {
    EXPECT_EQ(served_type(name).content_type, type) << name;
    EXPECT_EQ(served_type(name).attachment, attachment) << name;
  }
  EXPECT_EQ(
      content_disposition(true, "a\"b\r\n;c\xe6\x96\x87.svg"),
      "attachment; filename=\"a_b___c___.svg\"; filename*=UTF-8''a%22b%0D%0A%3Bc%E6%96%87.svg");
  // An empty name falls back to "download" in the plain filename.
  EXPECT_EQ(content_disposition(false, ""), "inline; filename=\"download\"; filename*=UTF-8''");
}

}  // namespace
}  // namespace quillory::uploads
