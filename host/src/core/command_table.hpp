#pragma once
// Every command page script can invoke on a worker thread, by name: the host's own commands and
// those of the dialog, file-access and opener plug-ins. (Event registration and closing the
// window belong to the shell, which answers them on the main thread.)

#include <span>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/command_arguments.hpp"
#include "core/host_services.hpp"
#include "core/outcome.hpp"

namespace quillory {

using CommandResult = Outcome<nlohmann::ordered_json>;
using CommandHandler = CommandResult (*)(const CommandArguments& arguments,
                                         CommandContext& context);

struct CommandEntry {
  std::string_view name;
  CommandHandler handler;
};

std::span<const CommandEntry> hostCommands();
std::span<const CommandEntry> dialogPluginCommands();
std::span<const CommandEntry> fileAccessPluginCommands();
std::span<const CommandEntry> openerPluginCommands();

// Runs the named command; unknown names, arguments that are not an object and missing or
// mistyped arguments are refused before any command runs.
CommandResult runCommand(std::string_view name, const nlohmann::json& arguments,
                         CommandContext& context);

}  // namespace quillory
