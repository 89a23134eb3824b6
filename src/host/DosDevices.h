#pragma once
// The DOS character devices a program can open by name: PRN and LPT1 to LPT4 (the parallel
// printers), COM1 and COM2 (the serial ports) and NUL. DOS takes a device name in any directory
// and with any extension ("C:\REPORTS\LPT1.TXT" is LPT1) and with a trailing ":", so the path
// layer of every file system asks here first.
#include <memory>
#include <string_view>

#include "host/Clock.h"
#include "host/DosFileSystem.h"
#include "host/Printer.h"

namespace sheetrun::host {

enum class DosDevice { kNone, kNul, kLpt1, kLpt2, kLpt3, kLpt4, kCom1, kCom2 };

// The device a DOS path names; kNone for a file. PRN is LPT1.
DosDevice DeviceOfName(std::string_view path);

// Opens the devices over the host's printers and serial ports.
class DosDevices {
 public:
  DosDevices(ParallelPrinter& printers, SerialPort& serial, Clock& clock)
      : printers_(printers), serial_(serial), clock_(clock) {}

  // A handle that writes to the device (reads end at once); kAccessDenied for a serial port that
  // is not there or already open.
  OpenResult Open(DosDevice device);

 private:
  ParallelPrinter& printers_;
  SerialPort& serial_;
  Clock& clock_;
};

}  // namespace sheetrun::host
