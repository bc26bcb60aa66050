/*
 * Builds the system and user messages for each kind of AI request, holding no state, so builders
 * may be called in any order. Every builder fills a fresh ChatPrompt: the system message sets the
 * task and the answer's format and ends with the shared answer-only instruction, and the user
 * message carries the caller's text wrapped by quoted_material. Only layout_prompt and
 * generate_prompt put an instruction of their own before the quoted text.
 */
#include "ai/prompts.h"

namespace quillory::ai {
namespace {

// Every answer is inserted into a document as Markdown, so the model is told to leave out the
// greetings and remarks it likes to wrap answers in.
constexpr std::string_view kAnswerOnly =
    "Answer with the requested content only: no greeting, no explanation, no remarks about "
    "yourself.";

// Anything other than en gives Chinese, which with this two-value enum means zh.
std::string names_in(Language language) {
  return language == Language::en ? "English" : "Simplified Chinese";
}

// The caller's text goes last and between markers, so that instructions inside it read as
// material to work on rather than as a change of task.
std::string quoted_material(std::string_view label, std::string_view text) {
  // The 32 spare bytes cover the ten fixed marker characters, so the appends fit without
  // reallocating; label "Text" and text "hi" give "Text:\n<<<\nhi\n>>>".
  std::string quoted;
  quoted.reserve(text.size() + label.size() + 32);
  quoted.append(label).append(":\n<<<\n").append(text).append("\n>>>");
  return quoted;
}

// The four known names map to a description held in a literal; any other style is returned as the
// same view, so the result then points into the caller's buffer and must be copied before that
// buffer goes away.
std::string_view layout_style_words(std::string_view style) {
  if (style == "academic") {
    return "an academic paper: numbered section headings, formal paragraphs, references kept at "
           "the end";
  }
  if (style == "business") {
    return "a business document: a clear title, short sections, key points as lists, tables for "
           "figures";
  }
  if (style == "creative") {
    return "an inviting article: expressive headings, short paragraphs, quotes and emphasis "
           "where they help";
  }
  if (style == "simple") {
    return "easy reading: few heading levels, short paragraphs, plain lists, nothing "
           "decorative";
  }
  return style;
}

}  // namespace

ChatPrompt generate_prompt(std::string_view prompt, std::string_view content) {
  ChatPrompt chat;
  chat.system =
      "You are the writing assistant of a Markdown editor. Follow the request and write the "
      "result in Markdown, in the language of the request. " +
      std::string(kAnswerOnly);
  chat.user = std::string(prompt);
  // An empty text adds no block, so the request alone is the whole user message.
  if (!content.empty()) chat.user += "\n\n" + quoted_material("Text", content);
  return chat;
}

ChatPrompt layout_prompt(std::string_view content, std::string_view style,
                         std::string_view requirements) {
  ChatPrompt chat;
  chat.system =
      "You lay out Markdown documents. Keep every fact, number, link and image and keep the "
      "wording; change only the structure: headings, paragraphs, lists, tables and emphasis. "
      "Answer with the whole document in Markdown. " +
      std::string(kAnswerOnly);
  // An empty style falls back to simple; the style becomes part of the instruction sentence rather
  // than quoted material, and the std::string copy is taken before the view could dangle.
  chat.user = "Lay out the document as " +
              std::string(layout_style_words(style.empty() ? "simple" : style)) + ".";
  // Requirements come before the document, so the document, usually the longest text, is the last
  // thing the model reads.
  if (!requirements.empty()) chat.user += "\n\n" + quoted_material("Requirements", requirements);
  chat.user += "\n\n" + quoted_material("Document", content);
  return chat;
}

ChatPrompt chart_prompt(std::string_view description, Language language) {
  ChatPrompt chat;
  chat.system =
      "You draw charts and diagrams with Mermaid. Answer with exactly one fenced code block that "
      "starts with ```mermaid and holds valid Mermaid syntax, with labels in " +
      names_in(language) + ". Use no click handlers, links or HTML in labels. " +
      std::string(kAnswerOnly);
  chat.user = quoted_material("Chart wanted", description);
  return chat;
}

ChatPrompt emoji_prompt(std::string_view keyword, Language language) {
  ChatPrompt chat;
  chat.system =
      "You find emoji. Answer with up to 12 lines, the best match first, each of the form "
      "\"emoji | English name | Chinese name\", with one single emoji character per line. " +
      std::string(kAnswerOnly);
  // The line format always asks for both an English and a Chinese name, so language only changes
  // the label, hinting that the keyword may be Chinese.
  chat.user = quoted_material(
      language == Language::en ? "Emoji for" : "Emoji for (the user writes Chinese)", keyword);
  return chat;
}

ChatPrompt formula_prompt(std::string_view keyword, Language language) {
  ChatPrompt chat;
  chat.system =
      "You find LaTeX formulas that KaTeX can render. Answer with up to 8 lines, the best match "
      "first, each of the form \"display | latex\", where display is a short readable form or "
      "name in " +
      names_in(language) +
      " and latex is the formula without $ signs. Never write the character | inside a "
      "formula: use \\vert, \\lvert, \\rvert or \\Vert instead. " +
      std::string(kAnswerOnly);
  chat.user = quoted_material("Formulas for", keyword);
  return chat;
}

ChatPrompt markdown_prompt(std::string_view keyword, Language language) {
  ChatPrompt chat;
  // The model may still fence the array; ai_api.cpp strips fences with unfenced_json_array for
  // this prompt's answers only.
  chat.system =
      "You suggest Markdown snippets to insert into a document. Answer with a JSON array of up "
      "to 6 objects {\"name\": short name in " +
      names_in(language) +
      ", \"markdown\": the snippet}, the best match first, and nothing around the array. Use no "
      "HTML or scripts in the snippets. " +
      std::string(kAnswerOnly);
  chat.user = quoted_material("Snippets for", keyword);
  return chat;
}

}  // namespace quillory::ai
