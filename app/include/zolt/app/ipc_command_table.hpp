#pragma once
#include <span>
#include <zolt/app/ipc_command.hpp>

namespace zolt::app {

// Every command the front end may call, one row each, fixed when the program is built. It
// matches the front end's catalogue (app/ui/src/api/commands.catalogue.json) row for row.
std::span<const CommandEntry> command_table();

}  // namespace zolt::app
