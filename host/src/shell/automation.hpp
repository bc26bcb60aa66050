#pragma once
// WebDriver automation (WebKitWebDriver starts the program with --automation): the session drives
// the program's one web view, which must have been created for automation.

#include "shell/compat.hpp"

namespace quillory::shell {

void offerWebViewToAutomation(WebKitWebContext* context, WebKitWebView* view);

}  // namespace quillory::shell
