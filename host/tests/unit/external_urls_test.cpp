/*
 * Tests checkExternalUrl, which decides what page links may be handed on to be opened. It trims
 * surrounding whitespace and allows only the http, https and mailto schemes, in any case. Mail
 * links whose query names an attachment are refused. The result is either the trimmed URL or an
 * error text.
 */
#include "core/external_urls.hpp"

#include <gtest/gtest.h>

namespace quillory {
namespace {

// Surrounding whitespace is trimmed, but the case of the scheme and host is kept in the result.
TEST(CheckExternalUrl, PassesWebAndMailLinksTrimmed) {
  const struct {
    std::string_view given, expected;
  } cases[] = {
      {"https://example.org/a?b=c", "https://example.org/a?b=c"},
      {"  http://127.0.0.2:8080/x  ", "http://127.0.0.2:8080/x"},
      {"HTTPS://EXAMPLE.ORG/", "HTTPS://EXAMPLE.ORG/"},
      {"mailto:someone@example.org", "mailto:someone@example.org"},
      {"mailto:a@example.org?subject=Notes&body=see%20attached",
       "mailto:a@example.org?subject=Notes&body=see%20attached"},
      // Only a field named attach counts, not a value or a longer name that contains it.
      {"mailto:a@example.org?subject=attach", "mailto:a@example.org?subject=attach"},
      {"mailto:a@example.org?attached=1&reattach=2", "mailto:a@example.org?attached=1&reattach=2"},
  };
  for (const auto& c : cases) {
    const auto checked = checkExternalUrl(c.given);
    ASSERT_TRUE(checked) << c.given << ": " << checked.error();
    EXPECT_EQ(*checked, c.expected);
  }
}

// The scheme must start the text: a missing scheme, a leading colon, a leading digit or a space
// inside it are all refused. The error quotes the text as it was given.
TEST(CheckExternalUrl, RefusesEverySchemeButWebAndMail) {
  for (const std::string_view refused :
       {"file:///etc/passwd", "/home/u/a.sh", "javascript:alert(1)", "smb://host/share",
        "example.org", "tel:+123456", "data:text/html,<p>x", "about:blank", "quillory://localhost/",
        "ssh://host", "http", ":http://x", "1http://x", "ht tp://x"}) {
    const auto checked = checkExternalUrl(refused);
    ASSERT_FALSE(checked) << refused;
    EXPECT_EQ(checked.error(), "Refused to open " + std::string(refused) +
                                   ": only http, https and mailto links are opened");
  }
  // Text that is blank after trimming gets its own error.
  for (const std::string_view blank : {"", "  ", "\t\n"}) {
    EXPECT_EQ(checkExternalUrl(blank).error(), "url is required") << blank;
  }
}

// A field named attach or attachment, in any case, is refused, even when its name is
// percent-escaped once or twice or padded with spaces. Fields are split at &, ;, a second ? and #.
// A field with no value counts too, as does a link with no address.
TEST(CheckExternalUrl, RefusesMailLinksThatAttachFiles) {
  for (const std::string_view refused : {
           "mailto:a@example.org?attach=/home/u/.ssh/id_rsa",
           "mailto:a@example.org?subject=hi&attachment=file:///home/u/.ssh/id_rsa",
           "MAILTO:a@example.org?ATTACH=/etc/shadow",
           "mailto:a@example.org?AttachMent=~/.ssh/id_rsa",
           // Escaped names, also escaped twice, as a client that decodes again would read them.
           "mailto:a@example.org?%61ttach=/etc/passwd",
           "mailto:a@example.org?att%41chment=/etc/passwd",
           "mailto:a@example.org?%2561ttach=/etc/passwd",
           // Fields some clients split at ";", after a second "?" or after "#", or read trimmed.
           "mailto:a@example.org?subject=x;attach=/etc/passwd",
           "mailto:a@example.org?subject=x?attach=/etc/passwd",
           "mailto:a@example.org#?attach=/etc/passwd",
           "mailto:a@example.org?%20attach%20=/etc/passwd",
           "mailto:a@example.org?attach",
           "  mailto:?attach=/etc/passwd  ",
       }) {
    const auto checked = checkExternalUrl(refused);
    ASSERT_FALSE(checked) << refused;
    // The error keeps the scheme's case as given, so both prefixes occur.
    EXPECT_TRUE(checked.error().starts_with("Refused to open mailto:") ||
                checked.error().starts_with("Refused to open MAILTO:"))
        << checked.error();
    EXPECT_TRUE(checked.error().ends_with(": a mail link may not attach files")) << checked.error();
  }
}

}  // namespace
}  // namespace quillory
