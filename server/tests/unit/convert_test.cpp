// The pure pieces of the conversions: which addresses are the service's own uploads, and how the
// page's settings record becomes a layout.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "convert/layout_settings.h"
#include "convert/upload_references.h"

namespace {

using namespace quillory::convert;

// Has the form new_stored_name gives: 32 lower-case hex digits, a dot and an extension.
constexpr std::string_view kName = "0123456789abcdef0123456789abcdef.png";

// Addresses built by appending: GCC 12 warns falsely about `std::string + const char*`.
std::string joined(std::initializer_list<std::string_view> pieces) {
  std::string text;
  for (const auto piece : pieces) text.append(piece);
  return text;
}

// Any scheme and host, with a query or fragment after the name, is accepted around
// /uploads/<name>, and so is a name with no extension. A relative path, another prefix, a dot
// segment, upper-case hex, a file: address with a further segment and a data: address are all
// rejected.
TEST(UploadReferences, only_an_upload_path_names_an_upload_whatever_the_origin) {
  const struct {
    std::string address;
    bool is_upload;
  } cases[] = {
      {joined({"/uploads/", kName}), true},
      {joined({"http://127.0.0.1:8787/uploads/", kName}), true},
      {joined({"https://any.example/uploads/", kName, "?v=2#top"}), true},
      {"/uploads/0123456789abcdef0123456789abcdef", true},
      {joined({"uploads/", kName}), false},
      {joined({"/api/uploads/", kName}), false},
      {joined({"/uploads/../", kName}), false},
      {"/uploads/../../quillory.db", false},
      {"/uploads/0123456789ABCDEF0123456789ABCDEF.png", false},
      {joined({"file:///uploads/", kName, "/x"}), false},
      {joined({"data:image/png;base64,/uploads/", kName}), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(upload_name_of(c.address).has_value(), c.is_upload) << c.address;
  }
  // The name comes back without the /uploads/ prefix or anything before it.
  EXPECT_EQ(*upload_name_of(joined({"/uploads/", kName})), kName);
}

TEST(UploadReferences, names_in_a_text_are_found_once_each) {
  const std::string_view other = "fedcba9876543210fedcba9876543210";
  const std::string text =
      joined({"<img src=\"/uploads/", kName, "\"> <img src='http://h/uploads/", kName,
              "'> ![x](/uploads/", other, ") /uploads/short.png /uploads/"});
  // Each name is listed once, in order of first appearance, whether it sits in double quotes,
  // single quotes or Markdown link syntax. /uploads/short.png and a bare /uploads/ give no name.
  EXPECT_EQ(upload_names_in(text),
            (std::vector<std::string>{std::string(kName), std::string(other)}));
}

TEST(LayoutSettings, reads_form_texts_and_clamps_what_is_out_of_range) {
  const auto defaults = layout_settings_of(nlohmann::json::object());
  // Each default is a multiple of H4's 24: 1.5, 1.3, 1.1, 1, 0.9 and 0.8.
  const std::array<double, 6> derived{36, 31.2, 26.4, 24, 21.6, 19.2};
  for (std::size_t level = 0; level < derived.size(); ++level) {
    EXPECT_DOUBLE_EQ(defaults.heading_pt[level], derived[level]) << "H" << level + 1;
  }
  EXPECT_EQ(defaults.page_margin_mm, 15);

  // Numbers are read whether they come as JSON strings or as numbers.
  const auto given = layout_settings_of({{"titleFontSize", "20"},
                                         {"bodyFontSize", 14},
                                         {"pageMargin", "-10"},
                                         {"lineHeight", "1e9"},
                                         {"paragraphSpacing", "NaN"},
                                         {"alignment", "justify"},
                                         {"titleAlignment", "right"}});
  // A titleFontSize of 20 gives an H1 of 30, the same 1.5 ratio as the default 36 to 24.
  EXPECT_EQ(given.heading_pt[0], 30);
  EXPECT_EQ(given.body_font_pt, 14);
  // Out-of-range values are clamped: a margin of −10 becomes 5 and a line height of 1e9 becomes 3.
  // NaN spacing gives 0.5, and the unknown alignment "justify" gives left.
  EXPECT_EQ(given.page_margin_mm, 5);
  EXPECT_EQ(given.line_height, 3);
  EXPECT_EQ(given.paragraph_spacing_em, 0.5);
  EXPECT_EQ(given.alignment, "left");
  EXPECT_EQ(given.title_alignment, "right");

  const auto custom = layout_settings_of({{"useCustomHeadingSizes", true},
                                          {"h1Size", "40"},
                                          {"h2Size", "0"},
                                          {"h3Size", "500"},
                                          {"h4Size", "x"}});
  // Custom sizes are held between 1 and 96, so 0 gives 1 and 500 gives 96.
  EXPECT_EQ(custom.heading_pt[0], 40);
  EXPECT_EQ(custom.heading_pt[1], 1);
  EXPECT_EQ(custom.heading_pt[2], 96);
  EXPECT_EQ(custom.heading_pt[3], 24);  // unreadable: derived from the base size
}

}  // namespace
