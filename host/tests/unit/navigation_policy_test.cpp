#include "core/navigation_policy.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quillory {
namespace {

using enum NavigationTrigger;
using enum NavigationFrame;
using enum NavigationVerdict;

struct Case {
  NavigationTrigger trigger;
  std::string_view target;
  NavigationFrame frame;
  bool userGesture;
  NavigationVerdict verdict;
  std::string_view url = {};  // opened outside
};

// The web UI's kind of policy: its own pages, the collaboration page and a video player.
const auto kFrames = FrameSources::fromContentPolicy(
    "default-src 'self'; frame-src 'self' http://127.0.0.1:8787 www.youtube.com; object-src "
    "'none'");

void expectDecisions(std::initializer_list<Case> cases, const FrameSources& frames = kFrames) {
  for (const auto& c : cases) {
    const auto decision = decideNavigation({c.trigger, c.target, c.frame, c.userGesture}, frames);
    const auto describe = testing::Message()
                          << c.target << " (trigger " << static_cast<int>(c.trigger) << ", frame "
                          << static_cast<int>(c.frame) << ", gesture " << c.userGesture << ")";
    EXPECT_EQ(decision.verdict, c.verdict) << describe;
    EXPECT_EQ(decision.url, c.url) << describe;
  }
}

TEST(DecideNavigation, TheWindowMovesWithinTheApplicationOnly) {
  expectDecisions({
      {Other, "quillory://localhost/index.html", Main, false, Allow},
      {Reload, "quillory://localhost/index.html", Main, false, Allow},
      {BackForward, "quillory://localhost/", Main, false, Allow},
      {LinkClicked, "quillory://localhost/index.html#top", Main, true, Allow},
      {Other, "QUILLORY://LOCALHOST/index.html?x=1", Main, false, Allow},
      {Other, "quillory://localhost", Main, false, Allow},
      // A look-alike of the origin is another origin.
      {Other, "quillory://localhost.example.org/", Main, false, Refuse},
      {Other, "quillory://localhost:8080/", Main, false, Refuse},
      {Other, "quillory://user@localhost/", Main, false, Refuse},
      {Other, "quillory://evil/index.html", Main, false, Refuse},
  });
}

TEST(DecideNavigation, LeavingTheApplicationIsRefusedUnlessTheUserClickedAWebOrMailLink) {
  expectDecisions({
      // A meta refresh, script setting location, a redirect, a form, or history: never.
      {Other, "http://127.0.0.2:18998/signin", Main, false, Refuse},
      {Other, "https://example.org/", Main, true, Refuse},
      {FormSubmitted, "https://example.org/login", Main, true, Refuse},
      {FormResubmitted, "https://example.org/login", Main, false, Refuse},
      {BackForward, "https://example.org/", Main, false, Refuse},
      {Reload, "https://example.org/", Main, false, Refuse},
      // A click the page made itself is no click of the user's.
      {LinkClicked, "https://example.org/", Main, false, Refuse},
      // Pages that are no longer the application, though some keep its origin.
      {Other, "about:blank", Main, false, Refuse},
      {LinkClicked, "about:blank", Main, true, Refuse},
      {Other, "data:text/html,<form action=https://example.org>", Main, false, Refuse},
      {Other, "blob:quillory://localhost/4f6c0e0e-8a61-4f1e-9a54-2b8c2b9f1a10", Main, false,
       Refuse},
      {Other, "javascript:alert(1)", Main, true, Refuse},
      {Other, "file:///etc/passwd", Main, false, Refuse},
      // The user's click on a web or mail link opens it outside, with the same checks as
      // open_external_url.
      {LinkClicked, "https://example.org/a?b=c", Main, true, OpenOutside,
       "https://example.org/a?b=c"},
      {LinkClicked, "http://127.0.0.2:18998/", Main, true, OpenOutside, "http://127.0.0.2:18998/"},
      {LinkClicked, "mailto:someone@example.org", Main, true, OpenOutside,
       "mailto:someone@example.org"},
      {LinkClicked, "mailto:someone@example.org?attach=/home/u/.ssh/id_rsa", Main, true, Refuse},
      {LinkClicked, "file:///home/u/a.sh", Main, true, Refuse},
      {LinkClicked, "tel:+123456", Main, true, Refuse},
  });
}

TEST(DecideNavigation, PopUpsNeverOpenAWindow) {
  expectDecisions({
      // Opened by script on its own: nothing at all.
      {Other, "https://example.org/", NewWindow, false, Refuse},
      {LinkClicked, "https://example.org/", NewWindow, false, Refuse},
      // Not even of the application's own pages: one window only.
      {LinkClicked, "quillory://localhost/index.html", NewWindow, true, Refuse},
      {Other, "about:blank", NewWindow, true, Refuse},
      {Other, "javascript:alert(1)", NewWindow, true, Refuse},
      // A target=_blank link the user clicked, or window.open from the user's click: outside.
      {LinkClicked, "https://example.org/", NewWindow, true, OpenOutside, "https://example.org/"},
      {Other, "https://example.org/", NewWindow, true, OpenOutside, "https://example.org/"},
      {Other, "mailto:someone@example.org", NewWindow, true, OpenOutside,
       "mailto:someone@example.org"},
      {Other, "mailto:someone@example.org?%61ttach=/etc/passwd", NewWindow, true, Refuse},
  });
}

TEST(DecideNavigation, FramesLoadWhatThePagesPolicyAdmits) {
  expectDecisions({
      {Other, "quillory://localhost/scripts/probe.html", Sub, false, Allow},
      {Other, "about:srcdoc", Sub, false, Allow},
      {Other, "https://www.youtube.com/embed/x", Sub, false, Allow},
      {LinkClicked, "http://127.0.0.1:8787/collab", Sub, true, Allow},
      {Other, "http://127.0.0.2:18998/signin", Sub, false, Refuse},
      {Other, "about:blank", Sub, false, Allow},
      {Other, "data:text/html,<p>x", Sub, false, Refuse},
      {Other, "file:///etc/passwd", Sub, false, Refuse},
      {Other, "quillory://evil/", Sub, false, Refuse},
  });
  // Without a policy that restricts frames, any web content; still nothing of the file system.
  expectDecisions(
      {
          {Other, "http://127.0.0.2:18998/", Sub, false, Allow},
          {Other, "data:text/html,<p>x", Sub, false, Allow},
          {Other, "blob:quillory://localhost/4f6c0e0e", Sub, false, Allow},
          {Other, "file:///etc/passwd", Sub, false, Refuse},
          {Other, "smb://host/share", Sub, false, Refuse},
      },
      FrameSources::fromContentPolicy(std::nullopt));
}

// WebKitGTK does not tell whether a navigation is meant for the page or for a frame.
TEST(DecideNavigation, WhenTheFrameIsUnknownOnlyWhatAFrameMayLoadPasses) {
  expectDecisions({
      {Other, "quillory://localhost/index.html", MainOrSub, false, Allow},
      {Other, "http://127.0.0.1:8787/collab", MainOrSub, false, Allow},
      {Other, "https://www.youtube.com/embed/x", MainOrSub, false, Allow},
      // The meta refresh of the finding, and script setting location, never reach the server.
      {Other, "http://127.0.0.2:18998/signin", MainOrSub, false, Refuse},
      {Other, "http://127.0.0.2:18998/signin", MainOrSub, true, Refuse},
      {FormSubmitted, "https://example.org/login", MainOrSub, true, Refuse},
      // An empty frame is no navigation away; the window brings the application back should its
      // own page become the empty one.
      {Other, "about:blank", MainOrSub, false, Allow},
      {Other, "data:text/html,<p>x", MainOrSub, false, Refuse},
      {Other, "blob:quillory://localhost/4f6c0e0e", MainOrSub, false, Refuse},
      {LinkClicked, "https://example.org/", MainOrSub, true, OpenOutside, "https://example.org/"},
      {LinkClicked, "mailto:a@example.org?attach=/etc/passwd", MainOrSub, true, Refuse},
  });
}

}  // namespace
}  // namespace quillory
