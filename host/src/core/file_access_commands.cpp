// The file-access plug-in: page script reads and writes files in the local data directory and
// below, and what the user chose in a dialog or on the command line, and nowhere else (every
// path passes FileGate). Paths may be absolute or relative to that directory; bytes travel as
// Base64 text.

#include <string>

#include "core/base64.hpp"
#include "core/command_table.hpp"
#include "core/file_gate.hpp"

namespace quillory {
namespace {

using Json = nlohmann::ordered_json;

// The path argument named key, through the gate; relative paths are taken from the local data
// directory.
Outcome<CheckedPath> checkedPath(const CommandArguments& arguments, const CommandContext& context,
                                 std::string_view key, FinalLink finalLink = FinalLink::follow) {
  const auto requested = arguments.requiredString(key);
  if (!requested) return requested.failure();
  if (!context.directories.data) return Failure{"local data directory is unavailable"};
  return FileGate(context.fileGrants).check(*requested, *context.directories.data, finalLink);
}

CommandResult done(const Status& status) {
  if (!status) return status.failure();
  return Json(nullptr);
}

CommandResult readTextFileCommand(const CommandArguments& arguments, CommandContext& context) {
  const auto path = checkedPath(arguments, context, "path");
  if (!path) return path.failure();
  auto text = path->readText();
  if (!text) return text.failure();
  return Json(std::move(text).value());
}

// Lines without their terminator ("\n" or "\r\n"); a final terminator starts no empty line.
CommandResult readTextFileLines(const CommandArguments& arguments, CommandContext& context) {
  const auto path = checkedPath(arguments, context, "path");
  if (!path) return path.failure();
  const auto text = path->readText();
  if (!text) return text.failure();
  Json lines = Json::array();
  std::string_view rest = *text;
  while (!rest.empty()) {
    const auto end = rest.find('\n');
    auto line = rest.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return lines;
}

CommandResult readFile(const CommandArguments& arguments, CommandContext& context) {
  const auto path = checkedPath(arguments, context, "path");
  if (!path) return path.failure();
  const auto bytes = path->readBytes();
  if (!bytes) return bytes.failure();
  return Json(encodeBase64(*bytes));
}

CommandResult readDirectory(const CommandArguments& arguments, CommandContext& context) {
  const auto path = checkedPath(arguments, context, "path");
  if (!path) return path.failure();
  const auto entries = path->list();
  if (!entries) return entries.failure();
  Json listing = Json::array();
  for (const auto& entry : *entries) {
    listing.push_back(Json{{"name", entry.name},
                           {"isDirectory", entry.isDirectory},
                           {"isFile", entry.isFile},
                           {"isSymlink", entry.isSymlink}});
  }
  return listing;
}

CommandResult exists(const CommandArguments& arguments, CommandContext& context) {
  const auto path = checkedPath(arguments, context, "path");
  if (!path) return path.failure();
  return Json(path->exists());
}

CommandResult writeTextFile(const CommandArguments& arguments, CommandContext& context) {
  const auto path = checkedPath(arguments, context, "path");
  if (!path) return path.failure();
  const auto contents = arguments.requiredString("contents");
  if (!contents) return contents.failure();
  return done(path->write(*contents));
}

CommandResult writeFile(const CommandArguments& arguments, CommandContext& context) {
  const auto path = checkedPath(arguments, context, "path");
  if (!path) return path.failure();
  const auto data = arguments.requiredString("data");
  if (!data) return data.failure();
  const auto bytes = decodeBase64(*data);
  if (!bytes) return bytes.failure();
  return done(path->write(*bytes));
}

// Creates an empty file, or empties an existing one.
CommandResult create(const CommandArguments& arguments, CommandContext& context) {
  const auto path = checkedPath(arguments, context, "path");
  if (!path) return path.failure();
  return done(path->write({}));
}

CommandResult copyFile(const CommandArguments& arguments, CommandContext& context) {
  const auto from = checkedPath(arguments, context, "from");
  if (!from) return from.failure();
  const auto to = checkedPath(arguments, context, "to");
  if (!to) return to.failure();
  const auto bytes = from->readBytes();
  if (!bytes) return bytes.failure();
  return done(to->write(*bytes));
}

CommandResult rename(const CommandArguments& arguments, CommandContext& context) {
  const auto from = checkedPath(arguments, context, "from", FinalLink::keep);
  if (!from) return from.failure();
  const auto to = checkedPath(arguments, context, "to", FinalLink::keep);
  if (!to) return to.failure();
  return done(from->renameTo(*to));
}

CommandResult remove(const CommandArguments& arguments, CommandContext& context) {
  const auto path = checkedPath(arguments, context, "path", FinalLink::keep);
  if (!path) return path.failure();
  const auto recursive = arguments.optionalBool("recursive", false);
  if (!recursive) return recursive.failure();
  return done(path->remove(*recursive));
}

CommandResult truncate(const CommandArguments& arguments, CommandContext& context) {
  const auto path = checkedPath(arguments, context, "path");
  if (!path) return path.failure();
  const auto length = arguments.optionalUnsigned("length", 0);
  if (!length) return length.failure();
  return done(path->truncate(*length));
}

constexpr CommandEntry kFileAccessCommands[] = {
    {"fs.read_text_file", readTextFileCommand},
    {"fs.read_text_file_lines", readTextFileLines},
    {"fs.read_file", readFile},
    {"fs.read_dir", readDirectory},
    {"fs.exists", exists},
    {"fs.write_text_file", writeTextFile},
    {"fs.write_file", writeFile},
    {"fs.create", create},
    {"fs.copy_file", copyFile},
    {"fs.rename", rename},
    {"fs.remove", remove},
    {"fs.truncate", truncate},
};

}  // namespace

std::span<const CommandEntry> fileAccessPluginCommands() { return kFileAccessCommands; }

}  // namespace quillory
