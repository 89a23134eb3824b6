/*
 * Keeps one handler for each command in an array indexed by the command's value; running a command
 * with an empty slot returns nothing instead of calling an empty function.
 */
#include "commands/CommandRegistry.h"

#include "program/InternalError.h"

namespace sheetrun::commands {

void CommandRegistry::Register(Command command, Handler handler) {
  if (!handler || handlers_[Index(command)]) {
    throw program::InternalError("COMMANDS", "Register");
  }
  handlers_[Index(command)] = std::move(handler);
}

std::optional<int16_t> CommandRegistry::Run(Command command, int code) const {
  const Handler& handler = handlers_[Index(command)];
  if (!handler) return std::nullopt;
  return handler(code);
}

}  // namespace sheetrun::commands
