#pragma once
// A command registry in which every command runs one function the test sets (none: it leaves 0),
// for tests of the parts that reach commands without the parts that carry them.
#include <functional>

#include "commands/CommandRegistry.h"

namespace sheetrun::commands::testing {

struct RecordingRegistry {
  RecordingRegistry() {
    for (int n = 0; n < kCommandCount; ++n) {
      const Command command = static_cast<Command>(n);
      registry.Register(command, [this, command](int code) {
        return run ? run(command, code) : static_cast<int16_t>(0);
      });
    }
  }
  RecordingRegistry(const RecordingRegistry&) = delete;
  RecordingRegistry& operator=(const RecordingRegistry&) = delete;

  CommandRegistry registry;
  std::function<int16_t(Command command, int code)> run;
};

}  // namespace sheetrun::commands::testing
