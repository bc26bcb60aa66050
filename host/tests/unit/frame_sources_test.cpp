/*
 * Tests FrameSources, which is built from an optional content-policy string and decides whether a
 * URL may be loaded in a frame. The first table checks which directive governs. With no policy, or
 * with no frame-related directive, every URL is admitted. Otherwise frame-src wins over child-src,
 * child-src wins over default-src, and only the first occurrence of a directive counts, in any
 * letter case. The second table checks how sources match by scheme, host, wildcard and port.
 */
#include "core/frame_sources.hpp"

#include <gtest/gtest.h>

namespace quillory {
namespace {

TEST(FrameSources, ReadsTheFirstDirectiveThatGovernsFrames) {
  const struct {
    std::optional<std::string> policy;
    std::string_view url;
    bool admitted;
  } cases[] = {
      {std::nullopt, "http://127.0.0.2:18998/", true},
      {"script-src 'self'; object-src 'none'", "https://anywhere.example/", true},
      {"default-src 'self'", "https://example.org/", false},
      {"default-src https:; child-src 'none'", "https://example.org/", false},
      {"default-src 'none'; child-src https://example.org", "https://example.org/", true},
      {"frame-src https://example.org; child-src 'none'", "https://example.org/", true},
      // The first frame-src counts, names and sources in any case.
      {"FRAME-SRC HTTPS://EXAMPLE.ORG; frame-src *", "https://example.org/x", true},
      {"frame-src https://example.org; frame-src *", "https://other.example/", false},
  };
  for (const auto& c : cases) {
    // value_or only labels the failure message. The optional itself is what fromContentPolicy
    // receives.
    EXPECT_EQ(FrameSources::fromContentPolicy(c.policy).admits(c.url), c.admitted)
        << c.policy.value_or("(none)") << " / " << c.url;
  }
}

// An http source also admits https on the same host and port. A stated port must match, while a
// source without a port admits the default one. *.example.org needs at least one label before
// example.org. :* admits any port. data: is a scheme source. The /embed/ path does not limit
// player.example, but its port does. 'self' is not matched here at all.
TEST(FrameSources, MatchesSourcesByScheme_Host_AndPort) {
  const auto frames = FrameSources::fromContentPolicy(
      "default-src 'self'; frame-src 'self' 'none' http://127.0.0.1:8787 www.youtube.com "
      "https://*.example.org http://127.0.0.3:* data: https://player.example:8443/embed/");
  const struct {
    std::string_view url;
    bool admitted;
  } cases[] = {
      {"http://127.0.0.1:8787/collab?room=1", true},
      {"https://127.0.0.1:8787/collab", true},
      {"http://127.0.0.1/collab", false},
      {"http://127.0.0.1:8788/", false},
      {"http://user@127.0.0.1:8787/", true},
      {"https://www.youtube.com/embed/x", true},
      {"http://www.youtube.com:80/embed/x", true},
      {"https://WWW.YOUTUBE.COM/embed/x", true},
      {"https://www.youtube.com:8443/", false},
      {"https://www.youtube.com.evil.example/", false},
      {"https://evil.example/www.youtube.com", false},
      {"https://a.example.org/", true},
      {"https://a.b.example.org/", true},
      {"https://example.org/", false},
      {"http://a.example.org/", false},
      {"http://127.0.0.3:1/", true},
      {"http://127.0.0.3/", true},
      {"data:text/html,<p>x", true},
      {"blob:quillory://localhost/1", false},
      {"https://player.example:8443/other", true},
      {"https://player.example/", false},
      // 'self' is the application's own origin, decided apart from the policy.
      {"quillory://localhost/index.html", false},
      {"ftp://127.0.0.1:8787/", false},
      {"http://127.0.0.2:18998/signin", false},
  };
  for (const auto& c : cases) EXPECT_EQ(frames.admits(c.url), c.admitted) << c.url;
  // * admits network schemes but not data:.
  EXPECT_TRUE(FrameSources::fromContentPolicy("frame-src *").admits("http://127.0.0.2/"));
  EXPECT_FALSE(FrameSources::fromContentPolicy("frame-src *").admits("data:,x"));
}

}  // namespace
}  // namespace quillory
