// The dialog plug-in: native open, save and message dialogs for page script. What the user
// chooses in them is granted to the file commands.

#include <filesystem>

#include "core/command_table.hpp"

namespace quillory {
namespace {

using Json = nlohmann::ordered_json;

// Absent or null filters give an empty list. Every shape error returns the same message, which is
// built once before the loop. For example, [{"name":"Markdown","extensions":["md"]}] gives one
// filter, while [{"name":"x"}] fails.
Outcome<std::vector<FileFilter>> filtersArgument(const CommandArguments& arguments) {
  const auto& value = arguments.member("filters");
  std::vector<FileFilter> filters;
  if (value.is_null()) return filters;
  const auto malformed = arguments.invalid("filters", "must be a list of {name, extensions}");
  if (!value.is_array()) return malformed;
  for (const auto& item : value) {
    // Using value with a null default lets a missing member fail the type test instead of
    // throwing.
    if (!item.is_object() || !item.value("name", Json()).is_string() ||
        !item.value("extensions", Json()).is_array()) {
      return malformed;
    }
    FileFilter filter{item["name"].get<std::string>(), {}};
    for (const auto& extension : item["extensions"]) {
      if (!extension.is_string()) return malformed;
      filter.extensions.push_back(extension.get<std::string>());
    }
    filters.push_back(std::move(filter));
  }
  return filters;
}

// A default path naming a folder opens there; otherwise its folder is opened and its last part
// is the proposed name.
struct DefaultPath {
  std::optional<std::string> folder;
  std::optional<std::string> name;
};

// "/docs/notes.md", when not a folder, gives folder "/docs" and name "notes.md". An existing
// directory gives only the folder, and a bare "notes.md" gives only the name. The error_code
// overload keeps a failed check from throwing and counts it as not a directory.
DefaultPath splitDefaultPath(const std::optional<std::string>& defaultPath) {
  if (!defaultPath || defaultPath->empty()) return {};
  const std::filesystem::path path(*defaultPath);
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return {*defaultPath, std::nullopt};
  DefaultPath split{std::nullopt, path.filename().native()};
  if (path.has_parent_path()) split.folder = path.parent_path().native();
  return split;
}

// Every argument is read and checked before the dialog is shown, so a bad one fails without
// opening anything. Only the folder part of defaultPath is passed; its name part is dropped here.
CommandResult openDialog(const CommandArguments& arguments, CommandContext& context) {
  const auto title = arguments.optionalString("title");
  if (!title) return title.failure();
  const auto defaultPath = arguments.optionalString("defaultPath");
  if (!defaultPath) return defaultPath.failure();
  const auto filters = filtersArgument(arguments);
  if (!filters) return filters.failure();
  const auto multiple = arguments.optionalBool("multiple", false);
  if (!multiple) return multiple.failure();
  const auto directory = arguments.optionalBool("directory", false);
  if (!directory) return directory.failure();

  const auto chosen = context.dialogs.chooseToOpen(
      {*title, splitDefaultPath(*defaultPath).folder, *filters, *multiple, *directory});
  // A cancelled dialog answers null. Otherwise each chosen path is granted to the file commands
  // first, then returned as a list when multiple is set, or as the first path when it is not.
  if (chosen.empty()) return Json(nullptr);
  for (const auto& path : chosen) context.fileGrants.grant(path);
  return *multiple ? Json(chosen) : Json(chosen.front());
}

CommandResult saveDialog(const CommandArguments& arguments, CommandContext& context) {
  const auto title = arguments.optionalString("title");
  if (!title) return title.failure();
  const auto defaultPath = arguments.optionalString("defaultPath");
  if (!defaultPath) return defaultPath.failure();
  const auto filters = filtersArgument(arguments);
  if (!filters) return filters.failure();

  const auto split = splitDefaultPath(*defaultPath);
  const auto chosen = context.dialogs.chooseToSave({*title, split.folder, split.name, *filters});
  // Only a path the user actually chose is granted; cancelling grants nothing and answers null.
  if (chosen) context.fileGrants.grant(*chosen);
  return chosen ? Json(*chosen) : Json(nullptr);
}

CommandResult messageDialog(const CommandArguments& arguments, CommandContext& context) {
  const auto message = arguments.requiredString("message");
  if (!message) return message.failure();
  const auto title = arguments.optionalString("title");
  if (!title) return title.failure();
  const auto kind = arguments.optionalString("kind");
  if (!kind) return kind.failure();

  // An absent kind means info, and "info" leaves the default in place. Any other text is refused,
  // but only after message and title have passed their checks.
  MessageDialogRequest request{*message, *title, MessageKind::info};
  if (*kind == "warning") {
    request.kind = MessageKind::warning;
  } else if (*kind == "error") {
    request.kind = MessageKind::error;
  } else if (*kind && *kind != "info") {
    return arguments.invalid("kind", "must be info, warning or error");
  }
  context.dialogs.showMessage(request);
  return Json(nullptr);
}

// These are the names page script invokes; runCommand searches this table after the host's own
// commands.
constexpr CommandEntry kDialogCommands[] = {
    {"dialog.open", openDialog},
    {"dialog.save", saveDialog},
    {"dialog.message", messageDialog},
};

}  // namespace

std::span<const CommandEntry> dialogPluginCommands() { return kDialogCommands; }

}  // namespace quillory
