/*
 * Renders Markdown to HTML with cmark-gfm. The core extensions are registered once per process.
 * Each call then builds a parser, attaches the four extensions, feeds the whole input in one call
 * and renders the tree with the parser's extension list. Every C object is held by a unique_ptr
 * with a matching deleter, so it is freed on each exit, including the throws.
 */
#include "convert/markdown_html.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm-extension_api.h>
#include <cmark-gfm.h>

#include <memory>
#include <mutex>
#include <stdexcept>

namespace quillory::convert {
namespace {

constexpr const char* kExtensions[] = {"table", "strikethrough", "autolink", "tasklist"};

struct ParserDeleter {
  void operator()(cmark_parser* parser) const { cmark_parser_free(parser); }
};
struct NodeDeleter {
  void operator()(cmark_node* node) const { cmark_node_free(node); }
};
struct TextDeleter {
  void operator()(char* text) const { cmark_get_default_mem_allocator()->free(text); }
};

// call_once keeps concurrent first calls from registering the extensions twice.
void register_extensions_once() {
  static std::once_flag registered;
  std::call_once(registered, [] { cmark_gfm_core_extensions_ensure_registered(); });
}

}  // namespace

std::string markdown_to_html(std::string_view markdown) {
  register_extensions_once();
  // CMARK_OPT_UNSAFE is left out on purpose: that keeps raw HTML and dangerous addresses out.
  const int options = CMARK_OPT_DEFAULT;
  std::unique_ptr<cmark_parser, ParserDeleter> parser(cmark_parser_new(options));
  if (!parser) throw std::bad_alloc();
  for (const char* name : kExtensions) {
    cmark_syntax_extension* extension = cmark_find_syntax_extension(name);
    // Throws rather than render without an extension, so the output never silently loses tables or
    // task lists.
    if (!extension || !cmark_parser_attach_syntax_extension(parser.get(), extension)) {
      throw std::runtime_error(std::string("cmark-gfm lacks the extension ") + name);
    }
  }
  cmark_parser_feed(parser.get(), markdown.data(), markdown.size());
  std::unique_ptr<cmark_node, NodeDeleter> document(cmark_parser_finish(parser.get()));
  if (!document) throw std::bad_alloc();
  // The buffer comes from cmark's default allocator, so TextDeleter frees it through that
  // allocator after its text has been copied into the returned string.
  std::unique_ptr<char, TextDeleter> html(
      cmark_render_html(document.get(), options, cmark_parser_get_syntax_extensions(parser.get())));
  if (!html) throw std::bad_alloc();
  return std::string(html.get());
}

}  // namespace quillory::convert
