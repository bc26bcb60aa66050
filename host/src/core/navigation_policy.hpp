#pragma once
// Where the window may go. The window shows the application and nothing else: it has no address
// bar, so a page of another site shown in it could pass for the application (a fake sign-in
// page, say) and the user could not tell. Any navigation that would replace the application's
// page with something else is refused, whatever started it; a web or mail link the user clicked
// goes to the desktop's handler instead, through the same checks as open_external_url. Frames
// inside the page may load what the page's policy lets them load.

#include <string>
#include <string_view>

#include "core/frame_sources.hpp"

namespace quillory {

// What started the navigation, as the web engine reports it.
enum class NavigationTrigger {
  LinkClicked,
  FormSubmitted,
  BackForward,
  Reload,
  FormResubmitted,
  Other
};

// Which browsing context the navigation would load into.
enum class NavigationFrame {
  Main,       // the window's own page
  Sub,        // a frame inside the page
  MainOrSub,  // one of the two, when the engine does not say which
  NewWindow,  // a pop-up: window.open or a link with a target of its own
};

struct Navigation {
  NavigationTrigger trigger;
  std::string_view target;  // the URL to be loaded
  NavigationFrame frame;
  bool userGesture;  // started by the user's click or key press
};

enum class NavigationVerdict {
  Allow,        // load it where it was meant to load
  OpenOutside,  // hand NavigationDecision::url to the desktop's default handler
  Refuse,       // load nothing
};

struct NavigationDecision {
  NavigationVerdict verdict;
  std::string url;  // what to open, for OpenOutside only
};

// frames: what the page's policy lets frames load. For MainOrSub, a target that only a frame may
// load is allowed: whoever asks for MainOrSub decisions must also stop any load whose response
// would replace the window's page with another than the application's (isApplicationUrl), and
// bring the application back should the window's page become an empty one (about:blank has no
// response to stop).
NavigationDecision decideNavigation(const Navigation& navigation, const FrameSources& frames);

}  // namespace quillory
