#pragma once
// What the service asks the language model for each /ai endpoint. All wording sent to the model
// lives in prompts.cpp, so it can be read and tuned as a whole.
#include <string>
#include <string_view>

namespace quillory::ai {

// One exchange with the model: instructions, then the caller's text.
struct ChatPrompt {
  std::string system;
  std::string user;
};

// The language of the interface that asked, which names and labels in the answer should use.
enum class Language { en, zh };

// Free writing and rewriting: the page's prompt, and the text it works on (may be empty).
ChatPrompt generate_prompt(std::string_view prompt, std::string_view content);

// The whole document laid out again; `style` is one of academic, business, creative and simple
// (anything else is passed on as the caller's words), `requirements` free text (may be empty).
ChatPrompt layout_prompt(std::string_view content, std::string_view style,
                         std::string_view requirements);

// One fenced Mermaid block drawing the description.
ChatPrompt chart_prompt(std::string_view description, Language language);

// Lines "emoji | English name | Chinese name".
ChatPrompt emoji_prompt(std::string_view keyword, Language language);

// Lines "display | LaTeX"; the LaTeX holds no "|", which would split the line.
ChatPrompt formula_prompt(std::string_view keyword, Language language);

// A JSON array of {"name", "markdown"}: snippets often hold "|" and line breaks, which a line
// format cannot carry.
ChatPrompt markdown_prompt(std::string_view keyword, Language language);

}  // namespace quillory::ai
