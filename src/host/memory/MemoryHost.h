/*
 * Builds the in-memory services as members of one object and hands out references to them, which
 * stay valid only as long as the host. The parts are wired together at construction: the keyboard,
 * files and devices share one clock, the break signal is given the keyboard, and the file system
 * reaches the printer and serial port through the devices.
 */
#pragma once
// Every PC service in memory, for tests and headless runs. The accessors return the memory types
// so that a test can drive and inspect each part (host.Keys().Type(...), host.Screen().RowText()).
#include "host/EmulatedExpandedMemory.h"
#include "host/Host.h"
#include "host/memory/MemoryBreakSignal.h"
#include "host/memory/MemoryClock.h"
#include "host/memory/MemoryEnvironment.h"
#include "host/memory/MemoryFileSystem.h"
#include "host/memory/MemoryGraphics.h"
#include "host/memory/MemoryKeyboard.h"
#include "host/memory/MemoryPrinter.h"
#include "host/memory/MemorySerialPort.h"
#include "host/memory/MemoryShell.h"
#include "host/memory/MemorySpeaker.h"
#include "host/memory/MemoryTextScreen.h"

namespace sheetrun::host {

struct MemoryHostOptions {
  int max_rows = 50;
  int ems_pages = 0;  // 0: no expanded memory manager
};

class MemoryHost : public Host {
 public:
  explicit MemoryHost(const MemoryHostOptions& options = {})
      : screen_(options.max_rows),
        keys_(clock_),
        break_(keys_),
        files_(clock_),
        ems_(options.ems_pages),
        devices_(printer_, serial_, clock_) {
    // Done in the body because devices_ is declared after files_ and does not exist yet when
    // files_ is built.
    files_.SetDevices(&devices_);
  }

  MemoryTextScreen& Screen() override { return screen_; }
  MemoryKeyboard& Keys() override { return keys_; }
  MemoryBreakSignal& Break() override { return break_; }
  MemoryFileSystem& Files() override { return files_; }
  MemoryEnvironment& Env() override { return env_; }
  MemoryClock& Time() override { return clock_; }
  MemorySpeaker& Sound() override { return speaker_; }
  MemoryPrinter& Printers() override { return printer_; }
  MemorySerialPort& Serial() override { return serial_; }
  EmulatedExpandedMemory& Ems() override { return ems_; }
  MemoryGraphics& Graph() override { return graphics_; }
  MemoryShell& Shell() override { return shell_; }
  DosDevices& Devices() { return devices_; }

 private:
  // Members are built in declaration order, whatever the initialiser list says. The clock must
  // stay ahead of the parts that are given it, the keyboard ahead of the break signal, and the
  // printer and serial port ahead of the devices.
  MemoryClock clock_;
  MemoryTextScreen screen_;
  MemoryKeyboard keys_;
  MemoryBreakSignal break_;
  MemoryFileSystem files_;
  MemoryEnvironment env_;
  MemorySpeaker speaker_;
  MemoryPrinter printer_;
  MemorySerialPort serial_;
  EmulatedExpandedMemory ems_;
  MemoryGraphics graphics_;
  MemoryShell shell_;
  DosDevices devices_;
};

}  // namespace sheetrun::host
