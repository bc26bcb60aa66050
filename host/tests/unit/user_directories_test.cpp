/*
 * Tests how the config, data and cache paths for a file name are chosen from environment values,
 * falling back to folders under the home folder.
 */
#include "core/user_directories.hpp"

#include <gtest/gtest.h>

namespace quillory {
namespace {

// A relative XDG value is treated as unset; with neither a usable variable nor a home folder an
// entry is absent, and each of the three entries is decided on its own.
TEST(UserDirectories, UseAbsoluteXdgVariablesElseFoldersUnderHome) {
  using Path = std::optional<std::filesystem::path>;
  const struct {
    DirectoryEnvironment environment;
    Path config, data, cache;
  } cases[] = {
      {{"/x/config", "/x/data", "/x/cache", "/home/u"},
       "/x/config/app.md",
       "/x/data/app.md",
       "/x/cache/app.md"},
      {{std::nullopt, std::nullopt, std::nullopt, "/home/u"},
       "/home/u/.config/app.md",
       "/home/u/.local/share/app.md",
       "/home/u/.cache/app.md"},
      {{"relative/config", "relative", std::nullopt, "/home/u"},
       "/home/u/.config/app.md",
       "/home/u/.local/share/app.md",
       "/home/u/.cache/app.md"},
      {{"/x/config", std::nullopt, std::nullopt, std::nullopt},
       "/x/config/app.md",
       std::nullopt,
       std::nullopt},
      {{std::nullopt, std::nullopt, std::nullopt, std::nullopt},
       std::nullopt,
       std::nullopt,
       std::nullopt},
  };
  for (const auto& c : cases) {
    // The name is appended to each chosen folder; the defaults under home are .config,
    // .local/share and .cache.
    const auto directories = userDirectoriesFor(c.environment, "app.md");
    EXPECT_EQ(directories.config, c.config);
    EXPECT_EQ(directories.data, c.data);
    EXPECT_EQ(directories.cache, c.cache);
  }
}

}  // namespace
}  // namespace quillory
