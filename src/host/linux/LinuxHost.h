#pragma once
// Every PC and DOS service of a run in a Linux terminal, over the real files.
#include <map>
#include <string>

#include "host/EmulatedExpandedMemory.h"
#include "host/Host.h"
#include "host/linux/LinuxBreakSignal.h"
#include "host/linux/LinuxClock.h"
#include "host/linux/LinuxEnvironment.h"
#include "host/linux/LinuxFileSystem.h"
#include "host/linux/LinuxGraphics.h"
#include "host/linux/LinuxKeyboard.h"
#include "host/linux/LinuxPrinter.h"
#include "host/linux/LinuxSerialPort.h"
#include "host/linux/LinuxShell.h"
#include "host/linux/LinuxSpeaker.h"
#include "host/linux/LinuxTextScreen.h"
#include "host/linux/PrinterRoutes.h"
#include "host/linux/Terminal.h"

namespace sheetrun::host {

struct LinuxHostOptions {
  std::map<int, std::string> drives;  // --drive D=DIR: drive number (4 = D:) -> directory
  bool quiet = false;                 // no terminal bell
  int ems_pages = 0;
  PrinterRoutes printers;
  std::string graph_display = "auto";  // how graphs are shown: auto, kitty, sixel, blocks
};

class LinuxHost : public Host {
 public:
  explicit LinuxHost(const LinuxHostOptions& options = {})
      : screen_(terminal_),
        keys_(terminal_),
        files_(options.drives),
        speaker_(terminal_, options.quiet),
        printer_(options.printers),
        serial_(options.printers.serial_device),
        ems_(options.ems_pages),
        graphics_(terminal_, options.graph_display),
        shell_(terminal_),
        devices_(printer_, serial_, clock_) {
    files_.SetDevices(&devices_);
  }

  LinuxTextScreen& Screen() override { return screen_; }
  LinuxKeyboard& Keys() override { return keys_; }
  LinuxBreakSignal& Break() override { return break_; }
  LinuxFileSystem& Files() override { return files_; }
  LinuxEnvironment& Env() override { return env_; }
  LinuxClock& Time() override { return clock_; }
  LinuxSpeaker& Sound() override { return speaker_; }
  LinuxPrinter& Printers() override { return printer_; }
  LinuxSerialPort& Serial() override { return serial_; }
  EmulatedExpandedMemory& Ems() override { return ems_; }
  LinuxGraphics& Graph() override { return graphics_; }
  LinuxShell& Shell() override { return shell_; }

 private:
  Terminal terminal_;  // first member: the last to go, after the screen has printed its rows
  LinuxTextScreen screen_;
  LinuxKeyboard keys_;
  LinuxBreakSignal break_;
  LinuxFileSystem files_;
  LinuxEnvironment env_;
  LinuxClock clock_;
  LinuxSpeaker speaker_;
  LinuxPrinter printer_;
  LinuxSerialPort serial_;
  EmulatedExpandedMemory ems_;
  LinuxGraphics graphics_;
  LinuxShell shell_;
  DosDevices devices_;
};

}  // namespace sheetrun::host
