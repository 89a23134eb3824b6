#pragma once
// Opening the destination of a Print command: a print file chosen by the user (created beside
// the file it replaces), or the printer the device text names: a parallel port, a serial port
// set up from the text, or a DOS device or file opened by name. A name that turns out to be an
// existing file of a disk is added to at its end, never written over from its start.
#include <memory>
#include <string_view>

#include "host/DosFileSystem.h"
#include "host/Printer.h"
#include "print/PrintCommandUi.h"
#include "print/PrintOutput.h"
#include "program/SettingsBlock.h"
#include "start/FileOpen.h"

namespace sheetrun::print {

struct PrintDevices {
  host::DosFileSystem& files;
  start::FileOpener& opener;
  host::ParallelPrinter& printers;
  host::SerialPort& serial;
  PrintWaits& waits;
};

class Destinations {
 public:
  static constexpr int kFileItem = 1;              // menu 6
  static constexpr int kPrinterItem = 2;           // menu 6
  static constexpr int kPrintFileMsg = 38;         // "Enter Print File Name"
  static constexpr int kUnexpectedFileErr = 11;    // "Unexpected file error"
  static constexpr int kPrinterErr = 29;           // "Printer error"
  static constexpr int kBadSpeedMsg = 171;         // "Invalid serial port speed"
  static constexpr int kUnavailablePortMsg = 179;  // "Unavailable serial port"

  enum class Outcome { kOpened, kCancelled, kFailed };

  Destinations(PrintDevices devices, PrintCommandUi& ui) : devices_(devices), ui_(ui) {}

  // OpenDestination for the item of menu 6.
  Outcome Open(int item, const program::SettingsBlock& settings,
               std::unique_ptr<PrintOutput>& output);

 private:
  Outcome OpenPrintFile(std::unique_ptr<PrintOutput>& output);
  Outcome OpenPrinter(std::string_view device, std::unique_ptr<PrintOutput>& output);
  Outcome OpenSerial(int port, std::string_view text, std::unique_ptr<PrintOutput>& output);
  Outcome OpenByName(std::string_view name, std::unique_ptr<PrintOutput>& output);

  PrintDevices devices_;
  PrintCommandUi& ui_;
};

}  // namespace sheetrun::print
