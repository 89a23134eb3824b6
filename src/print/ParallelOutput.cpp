/*
 * Sends text byte by byte to a parallel port, asking Ready first and initialising the printer when
 * that check fails.
 */
#include "print/ParallelOutput.h"

namespace sheetrun::print {

bool ParallelOutput::IsError(uint8_t status) {
  return (status & (host::kPrinterTimeOut | host::kPrinterIoError | host::kPrinterOutOfPaper)) !=
             0 ||
         (status & host::kPrinterSelected) == 0;
}

bool ParallelOutput::PrinterReady() {
  uint8_t status = printers_.Status(port_);
  if (IsError(status)) {
    if (!waits_.Pause(kErrorRetryMs)) return false;
    status = printers_.Status(port_);
    if (IsError(status)) return false;
  }
  if ((status & host::kPrinterNotBusy) != 0) return true;
  // 300 tries 100 ms apart give a busy printer about 30 seconds before it counts as not ready.
  for (int n = 0; n < kBusyRetries; ++n) {
    if (!waits_.Pause(kBusyRetryMs)) return false;
    status = printers_.Status(port_);
    if (IsError(status)) return false;
    if ((status & host::kPrinterNotBusy) != 0) return true;
  }
  return false;
}

bool ParallelOutput::Ready() {
  if (PrinterReady()) return true;
  printers_.Initialise(port_);
  return false;
}

bool ParallelOutput::Send(std::string_view bytes) {
  if (bytes.empty()) return true;
  if (!Ready()) return false;
  // Set before the first byte, so a text that breaks off half way still makes Close judge the
  // status.
  sent_ = true;
  for (char c : bytes) {
    const uint8_t status = printers_.WriteByte(port_, static_cast<uint8_t>(c));
    // Only a time-out is acted on here; other error bits are left to the next Ready or to Close.
    if ((status & host::kPrinterTimeOut) != 0 && !Ready()) return false;
  }
  return true;
}

bool ParallelOutput::Close() {
  const uint8_t status = printers_.EndJob(port_);
  // A destination closed before anything went to it ends no job that could have failed.
  return !sent_ || !IsError(status);
}

}  // namespace sheetrun::print
