#pragma once
// The desktop settings file: the user's Markdown association preference. The program only stores
// and reports it; registering the association is the desktop installation's business.

#include <string>
#include <string_view>

namespace quillory {

inline constexpr std::string_view kDesktopSettingsFileName = "desktop-settings.json";

// The stored preference; true (enabled) unless the text is a JSON object holding the key
// "mdFileAssociationEnabled" exactly once with a boolean (other keys are ignored), or a
// one-element JSON array holding the boolean.
bool readMdAssociationEnabled(std::string_view settingsText);

// The file as written: three lines without a final newline.
std::string renderDesktopSettings(bool mdAssociationEnabled);

}  // namespace quillory
