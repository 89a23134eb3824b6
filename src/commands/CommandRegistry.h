#pragma once
// Which part of the program carries out each command. Every part registers the handlers of its
// own commands when it is built; the menu walker and the function keys ask here, and a command
// that no part has taken says "Not currently implemented." where it is run. Macros reach the menu
// commands through the same registry.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "commands/Command.h"

namespace sheetrun::commands {

class CommandRegistry {
 public:
  // What a command leaves for the menu it was chosen from: 0 when the user escaped (the menu is
  // shown again), above 0 when it ran, below 0 for Ctrl+Break. `code` is the item code where one
  // command serves several items.
  using Handler = std::function<int16_t(int code)>;

  // One part owns each command: a second registration is a fault of the wiring.
  void Register(Command command, Handler handler);
  bool Handles(Command command) const { return static_cast<bool>(handlers_[Index(command)]); }
  // What the handler left, or nothing when no part carries the command.
  std::optional<int16_t> Run(Command command, int code = 0) const;

 private:
  static size_t Index(Command command) { return static_cast<size_t>(command); }

  std::array<Handler, kCommandCount> handlers_{};
};

}  // namespace sheetrun::commands
