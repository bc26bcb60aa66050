// The file-access plug-in: page script reads and writes files in the local data directory and
// below, and what the user chose in a dialog or on the command line, and nowhere else. Paths may
// be absolute or relative to that directory; bytes travel as Base64 text.

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base64.hpp"
#include "core/command_table.hpp"
#include "core/file_io.hpp"
#include "core/file_scope.hpp"

namespace quillory {
namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

enum class Follow { finalLink, notFinalLink };

// The path argument named key, resolved inside the scope.
Outcome<fs::path> scopedPath(const CommandArguments& arguments, const CommandContext& context,
                             std::string_view key, Follow follow = Follow::finalLink) {
  const auto requested = arguments.requiredString(key);
  if (!requested) return requested.failure();
  if (!context.directories.data) return Failure{"local data directory is unavailable"};
  const FileScope scope(*context.directories.data, &context.fileGrants);
  return follow == Follow::finalLink ? scope.resolve(*requested) : scope.resolveEntry(*requested);
}

CommandResult done(const Status& status) {
  if (!status) return status.failure();
  return Json(nullptr);
}

CommandResult doneOrSystemError(const std::error_code& error) {
  if (error) return Failure{error.message()};
  return Json(nullptr);
}

CommandResult readTextFileCommand(const CommandArguments& arguments, CommandContext& context) {
  const auto path = scopedPath(arguments, context, "path");
  if (!path) return path.failure();
  auto text = readTextFile(*path);
  if (!text) return text.failure();
  return Json(std::move(text).value());
}

// Lines without their terminator ("\n" or "\r\n"); a final terminator starts no empty line.
CommandResult readTextFileLines(const CommandArguments& arguments, CommandContext& context) {
  const auto path = scopedPath(arguments, context, "path");
  if (!path) return path.failure();
  const auto text = readTextFile(*path);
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
  const auto path = scopedPath(arguments, context, "path");
  if (!path) return path.failure();
  const auto bytes = readWholeFile(*path);
  if (!bytes) return bytes.failure();
  return Json(encodeBase64(*bytes));
}

CommandResult readDirectory(const CommandArguments& arguments, CommandContext& context) {
  const auto path = scopedPath(arguments, context, "path");
  if (!path) return path.failure();
  std::error_code error;
  fs::directory_iterator entries(*path, error);
  if (error) return Failure{error.message()};
  std::vector<Json> listing;
  for (const auto& entry : entries) {
    const auto linkStatus = entry.symlink_status(error);
    const auto status = entry.status(error);
    listing.push_back(Json{{"name", entry.path().filename().native()},
                           {"isDirectory", fs::is_directory(status)},
                           {"isFile", fs::is_regular_file(status)},
                           {"isSymlink", fs::is_symlink(linkStatus)}});
  }
  std::ranges::sort(listing, {},
                    [](const Json& entry) { return entry["name"].get<std::string>(); });
  return Json(std::move(listing));
}

CommandResult exists(const CommandArguments& arguments, CommandContext& context) {
  const auto path = scopedPath(arguments, context, "path");
  if (!path) return path.failure();
  std::error_code error;
  return Json(fs::exists(*path, error));
}

CommandResult writeTextFile(const CommandArguments& arguments, CommandContext& context) {
  const auto path = scopedPath(arguments, context, "path");
  if (!path) return path.failure();
  const auto contents = arguments.requiredString("contents");
  if (!contents) return contents.failure();
  return done(writeFileAtomically(*path, *contents));
}

CommandResult writeFile(const CommandArguments& arguments, CommandContext& context) {
  const auto path = scopedPath(arguments, context, "path");
  if (!path) return path.failure();
  const auto data = arguments.requiredString("data");
  if (!data) return data.failure();
  const auto bytes = decodeBase64(*data);
  if (!bytes) return bytes.failure();
  return done(writeFileAtomically(*path, *bytes));
}

// Creates an empty file, or empties an existing one.
CommandResult create(const CommandArguments& arguments, CommandContext& context) {
  const auto path = scopedPath(arguments, context, "path");
  if (!path) return path.failure();
  return done(writeFileAtomically(*path, {}));
}

CommandResult copyFile(const CommandArguments& arguments, CommandContext& context) {
  const auto from = scopedPath(arguments, context, "from");
  if (!from) return from.failure();
  const auto to = scopedPath(arguments, context, "to");
  if (!to) return to.failure();
  const auto bytes = readWholeFile(*from);
  if (!bytes) return bytes.failure();
  return done(writeFileAtomically(*to, *bytes));
}

CommandResult rename(const CommandArguments& arguments, CommandContext& context) {
  const auto from = scopedPath(arguments, context, "from", Follow::notFinalLink);
  if (!from) return from.failure();
  const auto to = scopedPath(arguments, context, "to", Follow::notFinalLink);
  if (!to) return to.failure();
  std::error_code error;
  fs::rename(*from, *to, error);
  return doneOrSystemError(error);
}

CommandResult remove(const CommandArguments& arguments, CommandContext& context) {
  const auto path = scopedPath(arguments, context, "path", Follow::notFinalLink);
  if (!path) return path.failure();
  const auto recursive = arguments.optionalBool("recursive", false);
  if (!recursive) return recursive.failure();
  std::error_code error;
  if (!fs::exists(fs::symlink_status(*path, error))) {
    return Failure{systemErrorText(ENOENT)};
  }
  if (*recursive) {
    fs::remove_all(*path, error);
  } else {
    fs::remove(*path, error);
  }
  return doneOrSystemError(error);
}

CommandResult truncate(const CommandArguments& arguments, CommandContext& context) {
  const auto path = scopedPath(arguments, context, "path");
  if (!path) return path.failure();
  const auto length = arguments.optionalUnsigned("length", 0);
  if (!length) return length.failure();
  if (::truncate(path->c_str(), static_cast<off_t>(*length)) != 0) {
    return Failure{systemErrorText(errno)};
  }
  return Json(nullptr);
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
