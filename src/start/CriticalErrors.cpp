#include "start/CriticalErrors.h"

namespace sheetrun::start {

int CriticalErrors::ErrNoOf(host::CriticalCode code, host::DosError extended_error) {
  switch (code) {
    case host::CriticalCode::kWriteProtected:
      return kWriteProtected;
    case host::CriticalCode::kDriveNotReady:
      return kNotReady;
    case host::CriticalCode::kPrinterOutOfPaper:
      return kPrinter;
    default:
      break;
  }
  return extended_error == host::DosError::kSharingViolation ? kNoReservation : kDiskError;
}

void CriticalErrors::OnCriticalError(host::CriticalCode code, host::DosError extended_error,
                                     bool character_device) {
  flag_ = true;
  // A printer or serial port that fails is the print layer's to report; the call just fails.
  if (character_device) return;
  text_.PushEmptyText();
  text_.AppendErrorText(ErrNoOf(code, extended_error));
  messages_->ShowMessage();
}

}  // namespace sheetrun::start
