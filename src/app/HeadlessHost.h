#pragma once
// The host of a headless run: no terminal, the screen, keyboard and clock in memory, but the
// real files, environment, printers and serial ports, so that a headless run opens the same
// program and data files, and prints to the same spooler and lines, as a run in a terminal.
#include <map>
#include <string>

#include "host/DosDevices.h"
#include "host/linux/LinuxEnvironment.h"
#include "host/linux/LinuxFileSystem.h"
#include "host/linux/LinuxPrinter.h"
#include "host/linux/LinuxSerialPort.h"
#include "host/linux/PrinterRoutes.h"
#include "host/memory/MemoryHost.h"

namespace sheetrun::app {

class HeadlessHost : public host::Host {
 public:
  // drives: drive number (4 = D:) -> host directory, as for the terminal's host.
  HeadlessHost(const host::MemoryHostOptions& options, std::map<int, std::string> drives,
               const host::PrinterRoutes& printers = {});

  host::MemoryHost& Memory() { return memory_; }

  host::MemoryTextScreen& Screen() override { return memory_.Screen(); }
  host::MemoryKeyboard& Keys() override { return memory_.Keys(); }
  host::MemoryBreakSignal& Break() override { return memory_.Break(); }
  host::LinuxFileSystem& Files() override { return files_; }
  host::LinuxEnvironment& Env() override { return environment_; }
  host::MemoryClock& Time() override { return memory_.Time(); }
  host::MemorySpeaker& Sound() override { return memory_.Sound(); }
  host::LinuxPrinter& Printers() override { return printer_; }
  host::LinuxSerialPort& Serial() override { return serial_; }
  host::EmulatedExpandedMemory& Ems() override { return memory_.Ems(); }
  host::MemoryGraphics& Graph() override { return memory_.Graph(); }
  host::MemoryShell& Shell() override { return memory_.Shell(); }

 private:
  host::MemoryHost memory_;
  host::LinuxFileSystem files_;
  host::LinuxEnvironment environment_;
  host::LinuxPrinter printer_;
  host::LinuxSerialPort serial_;
  host::DosDevices devices_;
};

}  // namespace sheetrun::app
