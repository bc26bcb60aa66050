#include "core/navigation_policy.hpp"

#include <algorithm>
#include <array>

#include "core/external_urls.hpp"
#include "core/url_parts.hpp"

namespace quillory {
namespace {

// Web content the page's policy may admit into frames.
constexpr std::array<std::string_view, 4> kFrameSchemes{"blob", "data", "http", "https"};

// Empty frames and srcdoc frames take the page's origin and are no navigation away from it; the
// policy does not govern them.
bool frameMayLoad(std::string_view target, const FrameSources& frames) {
  if (isApplicationUrl(target) || target == "about:blank" || target == "about:srcdoc") return true;
  return std::ranges::find(kFrameSchemes, urlScheme(target)) != kFrameSchemes.end() &&
         frames.admits(target);
}

// A pop-up opened from the user's click counts as the user's choice as much as a link does.
bool userChoseToLeave(const Navigation& navigation) {
  if (!navigation.userGesture) return false;
  return navigation.frame == NavigationFrame::NewWindow ||
         navigation.trigger == NavigationTrigger::LinkClicked;
}

NavigationDecision decideForWindow(const Navigation& navigation) {
  // about:blank, data: and blob: pages may keep the application's origin or take an opaque one,
  // but they are never the application: the bridge is gone and the page is the caller's.
  if (navigation.frame != NavigationFrame::NewWindow && isApplicationUrl(navigation.target)) {
    return {NavigationVerdict::Allow, {}};
  }
  if (userChoseToLeave(navigation)) {
    if (auto external = checkExternalUrl(navigation.target)) {
      return {NavigationVerdict::OpenOutside, std::move(external).value()};
    }
  }
  return {NavigationVerdict::Refuse, {}};
}

NavigationDecision decideForFrame(const Navigation& navigation, const FrameSources& frames) {
  return {frameMayLoad(navigation.target, frames) ? NavigationVerdict::Allow
                                                  : NavigationVerdict::Refuse,
          {}};
}

}  // namespace

NavigationDecision decideNavigation(const Navigation& navigation, const FrameSources& frames) {
  switch (navigation.frame) {
    case NavigationFrame::Sub: return decideForFrame(navigation, frames);
    case NavigationFrame::MainOrSub: {
      auto decision = decideForWindow(navigation);
      return decision.verdict != NavigationVerdict::Refuse ? decision
                                                           : decideForFrame(navigation, frames);
    }
    case NavigationFrame::Main:
    case NavigationFrame::NewWindow: break;
  }
  return decideForWindow(navigation);
}

}  // namespace quillory
