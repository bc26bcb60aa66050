/*
 * Scans the four command groups in order, so a name in an earlier group shadows a later duplicate.
 * Arguments are checked only once a name matches, so an unknown command is reported as unknown.
 */
#include "core/command_table.hpp"

#include <string>

namespace quillory {

CommandResult runCommand(std::string_view name, const nlohmann::json& arguments,
                         CommandContext& context) {
  for (const auto group : {hostCommands(), dialogPluginCommands(), fileAccessPluginCommands(),
                           openerPluginCommands()}) {
    for (const auto& entry : group) {
      if (entry.name != name) continue;
      const CommandArguments reader(name, arguments);
      if (auto shape = reader.shape(); !shape) return Failure{shape.error()};
      return entry.handler(reader, context);
    }
  }
  return Failure{"unknown command: " + std::string(name)};
}

}  // namespace quillory
