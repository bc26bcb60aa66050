/*
 * Builds the HTML of the share view page from fixed markup, escaped text and the rendered
 * Markdown. Every page goes through page(), which adds the head, the viewport and no-referrer meta
 * tags, an inline stylesheet and the escaped title around a body. Only the body is inserted as
 * given, so callers must escape any text they put in it.
 */
#include "share/share_page.h"

#include "convert/markdown_html.h"

namespace quillory::share {
namespace {

// The style is inlined because the answer's Content-Security-Policy allows inline styles but loads
// nothing from elsewhere.
constexpr std::string_view kStyle =
    "body{font-family:system-ui,sans-serif;margin:0;background:#f6f8fa;color:#24292e}"
    "main{max-width:860px;margin:40px auto;padding:24px;background:#fff;border-radius:8px;"
    "box-shadow:0 1px 4px rgba(0,0,0,.12)}"
    "h1{font-size:20px;margin:0 0 16px}"
    "article{font-size:15px;line-height:1.7;overflow-wrap:break-word}"
    "article pre{white-space:pre-wrap;font:14px/1.6 ui-monospace,monospace}"
    "article table{border-collapse:collapse}article td,article th{border:1px solid #d0d7de;"
    "padding:4px 8px}"
    "input[type=password]{padding:8px;font-size:14px;width:240px}"
    "button{padding:8px 16px;margin-left:8px;background:#4a90e2;color:#fff;border:0;"
    "border-radius:4px;font-size:14px}"
    ".notice{color:#cf222e}";

// The title is escaped here, but the body is not, since it is already markup.
std::string page(std::string_view title, const std::string& body) {
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
         "<meta name=\"referrer\" content=\"no-referrer\"><title>" +
         escape_html(title) + "</title><style>" + std::string(kStyle) +
         "</style></head><body><main>" + body + "</main></body></html>\n";
}

}  // namespace

// Replaces the five characters that can end an element or a quoted attribute. For example, a<"b"
// becomes a&lt;&quot;b&quot;. Every other byte, including UTF-8 sequences, is copied unchanged.
std::string escape_html(std::string_view text) {
  std::string escaped;
  // The result is at least as long as the input, so this reserve avoids most regrowth.
  escaped.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&#39;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

std::string password_page(std::string_view share_id, std::string_view notice) {
  // The relative action "view" resolves against /share/view, so the form posts back to the same
  // route. The id travels in a hidden field because the query string is not kept on the post.
  std::string body =
      "<h1>This shared document is protected / 此分享需要访问密码</h1>"
      "<form method=\"post\" action=\"view\">"
      "<input type=\"hidden\" name=\"share_id\" value=\"" +
      escape_html(share_id) +
      "\"><label>Password / 密码 <input type=\"password\" name=\"password\" "
      "autocomplete=\"off\" autofocus required></label>"
      "<button type=\"submit\">Open / 打开</button></form>";
  // An empty notice adds nothing, so the first visit shows a bare form.
  if (!notice.empty()) body += "<p class=\"notice\">" + escape_html(notice) + "</p>";
  return page("Shared document", body);
}

// The Markdown goes through the same safe renderer as the print layout, so raw HTML and script
// addresses in a shared document never become markup on the service's origin.
std::string document_page(std::string_view filename, std::string_view markdown) {
  // The Markdown is rendered by convert::markdown_to_html and placed inside the article as that
  // function returns it, while the filename heading is escaped.
  return page(filename, "<h1>" + escape_html(filename) + "</h1><article>" +
                            convert::markdown_to_html(markdown) + "</article>");
}

std::string notice_page(std::string_view title, std::string_view text) {
  return page(title, "<h1>" + escape_html(title) + "</h1><p>" + escape_html(text) + "</p>");
}

}  // namespace quillory::share
