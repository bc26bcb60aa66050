#pragma once
// Markdown to HTML for the page's print layout: CommonMark with the GitHub extensions (tables,
// strikethrough, autolinks, task lists). Raw HTML in the Markdown never reaches the answer:
// cmark-gfm's safe mode replaces it by a comment and drops links and images whose address could
// run script (javascript:, vbscript:, file: and data: other than pictures).
#include <string>
#include <string_view>

namespace quillory::convert {

std::string markdown_to_html(std::string_view markdown);

}  // namespace quillory::convert
