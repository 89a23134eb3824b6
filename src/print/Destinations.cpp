/*
 * Opens the place a print goes to and hands it back as a PrintOutput. Open sends the file item to
 * a prompt for a name and any other item to the printer, where ClassifyDevice decides between a
 * parallel port, a serial port and a name to open. The output is assigned only just before kOpened
 * is returned, so after a cancel or a failure the caller's pointer is as it was.
 */
#include "print/Destinations.h"

#include "print/DeviceText.h"
#include "print/FileOutput.h"
#include "print/ParallelOutput.h"
#include "print/SerialOutput.h"

namespace sheetrun::print {

Destinations::Outcome Destinations::Open(int item, const program::SettingsBlock& settings,
                                         std::unique_ptr<PrintOutput>& output) {
  if (item == kFileItem) return OpenPrintFile(output);
  return OpenPrinter(settings.PrinterDevice(), output);
}

Destinations::Outcome Destinations::OpenPrintFile(std::unique_ptr<PrintOutput>& output) {
  const std::string name = ui_.ChooseFile(kPrintFileMsg, ".PRN");
  // An empty name means the user gave up, which is kept apart from a failure.
  if (name.empty()) return Outcome::kCancelled;
  // This question comes before the create, so a refusal leaves without touching the file.
  if (!ui_.ExistingFileCheck(name)) return Outcome::kFailed;
  std::unique_ptr<host::DosFile> file = devices_.opener.Open(start::OpenKind::kCreate, name);
  if (!file) {
    ui_.ReportError(kPrinterErr);
    return Outcome::kFailed;
  }
  output = std::make_unique<FileOutput>(std::move(file), true);
  return Outcome::kOpened;
}

Destinations::Outcome Destinations::OpenPrinter(std::string_view device,
                                                std::unique_ptr<PrintOutput>& output) {
  const NamedDestination named = ClassifyDevice(device);
  switch (named.kind) {
    case DestinationKind::kParallel:
      // No open step is made for a parallel port, so this case cannot fail here.
      output = std::make_unique<ParallelOutput>(devices_.printers, named.port, devices_.waits);
      return Outcome::kOpened;
    case DestinationKind::kSerial:
      return OpenSerial(named.port, named.text, output);
    default:
      return OpenByName(named.text, output);
  }
}

Destinations::Outcome Destinations::OpenSerial(int port, std::string_view text,
                                               std::unique_ptr<PrintOutput>& output) {
  // The text is checked in full before the port is opened, so bad settings leave the port alone.
  const SerialLine line = ParseSerialSettings(text);
  switch (line.result) {
    case SerialLine::Result::kNoComma:
      ui_.ReportErrorWith(kUnexpectedFileErr, text);
      return Outcome::kFailed;
    case SerialLine::Result::kBadSetting:
    case SerialLine::Result::kNoSpeed:
      return Outcome::kFailed;
    case SerialLine::Result::kBadSpeed:
      ui_.ShowMessageWith(kBadSpeedMsg, line.speed_text);
      return Outcome::kFailed;
    case SerialLine::Result::kOk:
      break;
  }
  if (!devices_.serial.Open(port, line.settings)) {
    // Ports count from 0 inside and from 1 for the user: port 0 is reported as 1.
    ui_.ShowMessageWith(kUnavailablePortMsg, std::to_string(port + 1));
    return Outcome::kFailed;
  }
  output = std::make_unique<SerialOutput>(devices_.serial, devices_.waits);
  return Outcome::kOpened;
}

Destinations::Outcome Destinations::OpenByName(std::string_view name,
                                               std::unique_ptr<PrintOutput>& output) {
  // An empty name is treated as a file not found without asking the file system. Any other name
  // must already exist, since kOpenExisting creates nothing.
  host::OpenResult opened =
      name.empty() ? host::OpenResult{nullptr, host::DosError::kFileNotFound}
                   : devices_.files.Open(name, host::DosAccess::kWrite, host::DosShare::kDenyWrite,
                                         host::DosDisposition::kOpenExisting);
  if (!opened.file) {
    ui_.ReportError(kPrinterErr);
    return Outcome::kFailed;
  }
  // A file of a disk under a device's name takes the print after what it holds: writing from
  // its start would leave the end of the old text behind the new one.
  if (!opened.file->IsDevice() && opened.file->Seek(opened.file->Size()) != host::DosError::kNone) {
    ui_.ReportError(kPrinterErr);
    return Outcome::kFailed;
  }
  output = std::make_unique<FileOutput>(std::move(opened.file), false);
  return Outcome::kOpened;
}

}  // namespace sheetrun::print
