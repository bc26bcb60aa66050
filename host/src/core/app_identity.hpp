#pragma once
// The program's fixed identity and window configuration, compiled in.

#include <string_view>

namespace quillory::identity {

inline constexpr std::string_view kProductName = "Quillory";
inline constexpr std::string_view kVersion = QUILLORY_VERSION;
inline constexpr unsigned kVersionParts[] = {QUILLORY_VERSION_MAJOR, QUILLORY_VERSION_MINOR,
                                             QUILLORY_VERSION_PATCH};
// Names the per-user directories, the desktop file and the icon.
inline constexpr std::string_view kApplicationId = "app.quillory.md";
// Answered as localFileMode and published to page script, so the page knows which host it runs in.
inline constexpr std::string_view kHostTag = "quillory-desktop";

// The origin the page is served from: the asset table under our own scheme.
inline constexpr std::string_view kAssetScheme = "quillory";
inline constexpr std::string_view kAssetOrigin = "quillory://localhost";
inline constexpr std::string_view kStartPage = "quillory://localhost/index.html";

inline constexpr std::string_view kWindowLabel = "main";
inline constexpr int kInitialWidth = 1200;
inline constexpr int kInitialHeight = 800;
inline constexpr int kMinimumWidth = 800;
inline constexpr int kMinimumHeight = 600;

}  // namespace quillory::identity
