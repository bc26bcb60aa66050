// The host's eleven commands. File commands answer records and never reject once their arguments
// were accepted; the others reject with a plain error text. Every file a command reads or writes
// for the page passes FileGate: read_local_file and write_local_file reach only what the user
// chose (a path chosen in a dialog is granted here) and the data folder.

#include <filesystem>
#include <string>

#include "core/app_identity.hpp"
#include "core/command_table.hpp"
#include "core/data_url.hpp"
#include "core/desktop_settings.hpp"
#include "core/external_urls.hpp"
#include "core/file_gate.hpp"
#include "core/file_io.hpp"
#include "core/file_names.hpp"
#include "core/request_paths.hpp"
#include "core/utf8.hpp"

namespace quillory {
namespace {

using Json = nlohmann::ordered_json;

// The failed form of a read record has every field the successful form has, with nulls.
Json readFailure(const std::string& error) {
  return Json{{"success", false},   {"path", nullptr}, {"name", nullptr},
              {"content", nullptr}, {"error", error},  {"localFileMode", nullptr}};
}

// Relative paths are taken from the working folder, as the system would take them.
Outcome<CheckedPath> checkedHostPath(std::string_view path, const CommandContext& context) {
  // If the working folder cannot be read, the command fails with the system's text instead of
  // checking against some other base.
  std::error_code error;
  const auto base = std::filesystem::current_path(error);
  if (error) return Failure{error.message()};
  return FileGate(context.fileGrants).check(path, base);
}

// LocalFileReadResult for a path as requested, read where the gate checked it.
Json readResultFor(const std::string& path, const CheckedPath& checked) {
  // The content is read through checked, and path is only echoed back; name is null when
  // finalComponentName finds no final component.
  auto content = checked.readText();
  if (!content) return readFailure(content.error());
  const auto name = finalComponentName(path);
  return Json{{"success", true},
              {"path", path},
              {"name", name ? Json(*name) : Json(nullptr)},
              {"content", std::move(content).value()},
              {"error", nullptr},
              {"localFileMode", identity::kHostTag}};
}

Json writeResult(const Outcome<std::string>& path, const Status& written) {
  // A path error takes precedence over a write error; either one gives success false with a null
  // path.
  if (!path) return Json{{"success", false}, {"path", nullptr}, {"error", path.error()}};
  if (!written) return Json{{"success", false}, {"path", nullptr}, {"error", written.error()}};
  return Json{{"success", true}, {"path", *path}, {"error", nullptr}};
}

// Writes bytes to a path named by page script or chosen in a dialog, through the gate.
Status writeThroughGate(const std::string& path, std::string_view bytes,
                        const CommandContext& context) {
  const auto checked = checkedHostPath(path, context);
  if (!checked) return checked.failure();
  return checked->write(bytes);
}

CommandResult readLocalFile(const CommandArguments& arguments, CommandContext& context) {
  const auto filePath = arguments.requiredString("filePath");
  if (!filePath) return filePath.failure();
  // Argument errors reject the command, while errors after the arguments were accepted become
  // failed records.
  const auto path = normalizeRequestedPath(*filePath);
  if (!path) return readFailure(path.error());
  const auto checked = checkedHostPath(*path, context);
  if (!checked) return readFailure(checked.error());
  // A missing file is reported with its own text before any read is tried.
  if (!checked->exists()) return readFailure("File not found");
  return readResultFor(*path, *checked);
}

CommandResult writeLocalFile(const CommandArguments& arguments, CommandContext& context) {
  const auto filePath = arguments.requiredString("filePath");
  if (!filePath) return filePath.failure();
  const auto content = arguments.requiredString("content");
  if (!content) return content.failure();
  const auto path = normalizeRequestedPath(*filePath);
  // A path that fails normalisation goes to writeResult with succeeded(), so its path error is the
  // one reported.
  if (!path) return writeResult(path, succeeded());
  return writeResult(path, writeThroughGate(*path, *content, context));
}

CommandResult openLocalFileDialog(const CommandArguments&, CommandContext& context) {
  OpenDialogRequest request;
  request.filters.push_back({"Markdown", {"md", "markdown", "txt"}});
  const auto chosen = context.dialogs.chooseToOpen(request);
  // A cancelled dialog answers canceled true with every other field null, unlike a failed read.
  if (chosen.empty()) {
    return Json{{"canceled", true},        {"success", nullptr}, {"path", nullptr},
                {"name", nullptr},         {"content", nullptr}, {"error", nullptr},
                {"localFileMode", nullptr}};
  }
  // The grant comes before the check so that the gate admits the file just chosen; only the first
  // chosen path is used.
  context.fileGrants.grant(chosen.front());
  const auto checked = checkedHostPath(chosen.front(), context);
  Json result{{"canceled", false}};
  // update merges the read record after canceled, which gives one flat object.
  result.update(checked ? readResultFor(chosen.front(), *checked) : readFailure(checked.error()));
  return result;
}

// The folder save_local_file writes into, created with its parents.
Outcome<std::filesystem::path> localFilesFolder(const CommandContext& context) {
  if (!context.directories.data) return Failure{"local data directory is unavailable"};
  auto folder = *context.directories.data / "local_files";
  std::error_code error;
  // create_directories sets no error when the folder already exists, so this runs harmlessly on
  // every call.
  std::filesystem::create_directories(folder, error);
  if (error) return Failure{error.message()};
  return folder;
}

Outcome<std::string> localFileTarget(const CommandArguments& arguments, CommandContext& context) {
  const auto name = arguments.requiredString("name");
  if (!name) return name.failure();
  const auto folder = localFilesFolder(context);
  if (!folder) return Failure{folder.error()};
  // sanitizeFileName keeps only a final component, so the target stays directly in local_files; a
  // blank name falls back to local-<nowMs>.md.
  return (*folder / sanitizeFileName(*name, context.nowMs())).native();
}

CommandResult getLocalFilePath(const CommandArguments& arguments, CommandContext& context) {
  const auto target = localFileTarget(arguments, context);
  if (!target) return Failure{target.error()};
  // Nothing is written here, although the folder is still created.
  return Json("file://" + *target);
}

CommandResult saveLocalFile(const CommandArguments& arguments, CommandContext& context) {
  const auto content = arguments.requiredString("content");
  if (!content) return content.failure();
  const auto target = localFileTarget(arguments, context);
  if (!target) return Failure{target.error()};
  // The content is decoded by decodeDataUrlOrText before the write, and a decode error rejects the
  // command.
  const auto bytes = decodeDataUrlOrText(*content);
  if (!bytes) return Failure{bytes.error()};
  // The local_files target still passes the gate, which admits it as part of the data folder.
  if (auto written = writeThroughGate(*target, *bytes, context); !written) {
    return Failure{written.error()};
  }
  return Json("file://" + *target);
}

CommandResult saveFileWithDialog(const CommandArguments& arguments, CommandContext& context) {
  const auto name = arguments.requiredString("name");
  if (!name) return name.failure();
  const auto content = arguments.requiredString("content");
  if (!content) return content.failure();
  const auto title = arguments.optionalString("title");
  if (!title) return title.failure();
  SaveDialogRequest request;
  request.proposedName = sanitizeFileName(*name, context.nowMs());
  // A blank title is left unset.
  if (*title && !isBlank(**title)) request.title = *title;
  const auto chosen = context.dialogs.chooseToSave(request);
  if (!chosen) return Failure{"Save canceled"};
  // The chosen path is granted before anything is decoded or written, and the grant stays even if
  // either then fails.
  context.fileGrants.grant(*chosen);
  const auto bytes = decodeDataUrlOrText(*content);
  if (!bytes) return Failure{bytes.error()};
  if (auto written = writeThroughGate(*chosen, *bytes, context); !written) {
    return Failure{written.error()};
  }
  // The answer is the path as the dialog returned it, not a file URL as save_local_file answers.
  return Json(*chosen);
}

CommandResult openExternalUrl(const CommandArguments& arguments, CommandContext& context) {
  const auto url = arguments.requiredString("url");
  if (!url) return url.failure();
  const auto checked = checkExternalUrl(*url);
  if (!checked) return Failure{checked.error()};
  // Only a URL that checkExternalUrl accepts reaches the opener, and its checked form is what gets
  // opened.
  if (auto opened = context.opener.open(*checked); !opened) return Failure{opened.error()};
  return Json(nullptr);
}

std::optional<std::filesystem::path> desktopSettingsFile(const CommandContext& context) {
  if (!context.directories.config) return std::nullopt;
  std::error_code error;
  // The config folder is created so that a later write has a place to go; if that fails, the
  // settings file is unavailable.
  std::filesystem::create_directories(*context.directories.config, error);
  if (error) return std::nullopt;
  return *context.directories.config / kDesktopSettingsFileName;
}

bool storedMdAssociation(const CommandContext& context) {
  const auto file = desktopSettingsFile(context);
  // Without a settings file, or when it cannot be read as text, the association counts as enabled.
  if (!file) return true;
  const auto text = readTextFile(*file);
  return text ? readMdAssociationEnabled(*text) : true;
}

CommandResult getMdAssociationEnabled(const CommandArguments&, CommandContext& context) {
  return Json(storedMdAssociation(context));
}

CommandResult setMdAssociationEnabled(const CommandArguments& arguments, CommandContext& context) {
  const auto enabled = arguments.requiredBool("enabled");
  if (!enabled) return enabled.failure();
  const auto file = desktopSettingsFile(context);
  // When the setting cannot be stored, the answer is the stored value, so the page learns what is
  // in effect.
  if (!file) return Json(storedMdAssociation(context));
  if (!writeFileAtomically(*file, renderDesktopSettings(*enabled))) {
    return Json(storedMdAssociation(context));
  }
  return Json(*enabled);
}

CommandResult consumePendingOpenFilePath(const CommandArguments&, CommandContext& context) {
  const auto path = context.pendingOpenFilePath.take();
  return path ? Json(*path) : Json(nullptr);
}

// Phones colour their system bars after the page; the desktop has nothing to colour.
CommandResult setAndroidSystemUi(const CommandArguments& arguments, CommandContext&) {
  // The arguments are still checked, so a malformed call rejects even though nothing is done.
  const auto darkMode = arguments.requiredBool("darkMode");
  if (!darkMode) return darkMode.failure();
  const auto statusBarColor = arguments.optionalString("statusBarColor");
  if (!statusBarColor) return statusBarColor.failure();
  return Json(nullptr);
}

// Maps each command name that page script sends to its handler; hostCommands returns it as a span.
constexpr CommandEntry kHostCommands[] = {
    {"read_local_file", readLocalFile},
    {"write_local_file", writeLocalFile},
    {"open_local_file_dialog", openLocalFileDialog},
    {"save_file_with_dialog", saveFileWithDialog},
    {"save_local_file", saveLocalFile},
    {"get_local_file_path", getLocalFilePath},
    {"open_external_url", openExternalUrl},
    {"get_md_association_enabled", getMdAssociationEnabled},
    {"set_md_association_enabled", setMdAssociationEnabled},
    {"consume_pending_open_file_path", consumePendingOpenFilePath},
    {"set_android_system_ui", setAndroidSystemUi},
};

}  // namespace

std::span<const CommandEntry> hostCommands() { return kHostCommands; }

}  // namespace quillory
