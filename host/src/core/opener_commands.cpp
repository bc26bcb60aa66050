// The opener plug-in exists for page script only to say no: links leave the program through the
// host command open_external_url, which checks them first.

#include "core/command_table.hpp"

namespace quillory {
namespace {

CommandResult refuse(const CommandArguments&, CommandContext&) {
  return Failure{"Not allowed: page script cannot use the opener; use open_external_url"};
}

constexpr CommandEntry kOpenerCommands[] = {
    {"opener.open_url", refuse},
    {"opener.open_path", refuse},
};

}  // namespace

std::span<const CommandEntry> openerPluginCommands() { return kOpenerCommands; }

}  // namespace quillory
