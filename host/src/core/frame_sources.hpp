#pragma once
// The addresses the page's Content-Security-Policy lets it load into frames (frame-src, or
// child-src, or default-src, the first the policy names). The web engine enforces the policy on
// frames itself; the window reads it too because the engine does not tell the window whether a
// navigation is meant for the page or for a frame inside it, and a frame may only go where the
// policy allows.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillory {

class FrameSources {
 public:
  // From the policy text; without a policy, or one that names none of the three directives,
  // frames are not restricted.
  static FrameSources fromContentPolicy(const std::optional<std::string>& policy);

  // Whether a frame may load the address by the policy's sources: "*", schemes ("https:"),
  // hosts with an optional scheme, "*." wildcard and port ("https://*.example.org:8080",
  // "example.org", "http://127.0.0.1:*"). Keywords such as 'self' admit nothing here: the
  // application's own pages are decided apart.
  bool admits(std::string_view url) const;

 private:
  std::optional<std::vector<std::string>> sources_;  // nothing: unrestricted
};

}  // namespace quillory
