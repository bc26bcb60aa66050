#pragma once
// The service's own page for a share (/share/view): its HTML, built from escaped text only. The
// page carries no script; its answer forbids any (see share_view.cpp).
#include <string>
#include <string_view>

namespace quillory::share {

// Text made safe to place inside HTML elements and quoted attributes.
std::string escape_html(std::string_view text);

// The password form for the share; `notice` (may be empty) says why it is shown again.
std::string password_page(std::string_view share_id, std::string_view notice);

// The shared document. Its Markdown is shown as its source text.
std::string document_page(std::string_view filename, std::string_view markdown);

// A page that only tells something (an unknown or expired link, too many guesses).
std::string notice_page(std::string_view title, std::string_view text);

}  // namespace quillory::share
