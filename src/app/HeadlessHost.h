#pragma once
// The host of a headless run: no terminal, the screen, keyboard, clock and devices in memory,
// but the real files, environment and command interpreter, so that a headless run opens the same
// program and data files as a run in a terminal and System runs the user's $SHELL (on the
// standard input and output the run was given).
#include <map>
#include <string>

#include "host/linux/LinuxEnvironment.h"
#include "host/linux/LinuxFileSystem.h"
#include "host/linux/LinuxShell.h"
#include "host/memory/MemoryHost.h"

namespace sheetrun::app {

class HeadlessHost : public host::Host {
 public:
  // drives: drive number (4 = D:) -> host directory, as for the terminal's host.
  HeadlessHost(const host::MemoryHostOptions& options, std::map<int, std::string> drives);

  host::MemoryHost& Memory() { return memory_; }

  host::MemoryTextScreen& Screen() override { return memory_.Screen(); }
  host::MemoryKeyboard& Keys() override { return memory_.Keys(); }
  host::MemoryBreakSignal& Break() override { return memory_.Break(); }
  host::LinuxFileSystem& Files() override { return files_; }
  host::LinuxEnvironment& Env() override { return environment_; }
  host::MemoryClock& Time() override { return memory_.Time(); }
  host::MemorySpeaker& Sound() override { return memory_.Sound(); }
  host::MemoryPrinter& Printers() override { return memory_.Printers(); }
  host::MemorySerialPort& Serial() override { return memory_.Serial(); }
  host::EmulatedExpandedMemory& Ems() override { return memory_.Ems(); }
  host::MemoryGraphics& Graph() override { return memory_.Graph(); }
  host::LinuxShell& Shell() override { return shell_; }

 private:
  host::MemoryHost memory_;
  host::LinuxFileSystem files_;
  host::LinuxEnvironment environment_;
  host::LinuxShell shell_{nullptr};
};

}  // namespace sheetrun::app
