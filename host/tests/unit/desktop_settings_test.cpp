/*
 * Tests reading and writing the desktop settings text that holds mdFileAssociationEnabled.
 * Anything that does not plainly give a boolean reads as enabled, and whatever is written reads
 * back unchanged.
 */
#include "core/desktop_settings.hpp"

#include <gtest/gtest.h>

namespace quillory {
namespace {

// Two forms are accepted. One is an object whose top-level key holds a JSON boolean, where other
// keys and nested keys of the same name are ignored. The other is a one-element array holding a
// boolean. Duplicate keys, trailing text, other value types, a key in different case or a bare
// boolean all fall back to true.
TEST(DesktopSettings, ReadsTheStoredPreferenceAndFallsBackToEnabled) {
  const struct {
    std::string_view text;
    bool enabled;
  } cases[] = {
      {"{\n  \"mdFileAssociationEnabled\": false\n}", false},
      {"{\"mdFileAssociationEnabled\": true}", true},
      {"{\"mdFileAssociationEnabled\": false, \"theme\": {\"dark\": [1, 2]}}", false},
      {"{\"other\": {\"mdFileAssociationEnabled\": true}, \"mdFileAssociationEnabled\": false}",
       false},
      {"  [false]  ", false},
      {"[true]", true},
      // Everything below is unusable and reads as enabled.
      {"", true},
      {"{}", true},
      {"not json", true},
      {"{\"mdFileAssociationEnabled\": false", true},
      {"{\"mdFileAssociationEnabled\": false} trailing", true},
      {"{\"mdFileAssociationEnabled\": false, \"mdFileAssociationEnabled\": false}", true},
      {"{\"mdFileAssociationEnabled\": \"false\"}", true},
      {"{\"mdFileAssociationEnabled\": 0}", true},
      {"{\"mdFileAssociationEnabled\": null}", true},
      {"{\"mdFileAssociationEnabled\": [false]}", true},
      {"{\"MdFileAssociationEnabled\": false}", true},
      {"[]", true},
      {"[false, false]", true},
      {"[[false]]", true},
      {"false", true},
  };
  for (const auto& c : cases) EXPECT_EQ(readMdAssociationEnabled(c.text), c.enabled) << c.text;
}

TEST(DesktopSettings, WritesThreeLinesWithoutAFinalNewline) {
  // The exact bytes are fixed: a two-space indent and no newline at the end.
  EXPECT_EQ(renderDesktopSettings(false), "{\n  \"mdFileAssociationEnabled\": false\n}");
  EXPECT_EQ(renderDesktopSettings(true), "{\n  \"mdFileAssociationEnabled\": true\n}");
  for (const bool enabled : {false, true}) {
    // What is written reads back as the same value.
    EXPECT_EQ(readMdAssociationEnabled(renderDesktopSettings(enabled)), enabled);
  }
}

}  // namespace
}  // namespace quillory
