#pragma once
// The DOS critical-error handler (interrupt 24h): a device failed during a DOS call. It shows what
// went wrong, raises the critical-error flag and lets the call fail. Operations that must know
// whether a device failed (the drive probe, the directory check) clear the flag first and look
// at it afterwards.
#include "cells/TextBuilder.h"
#include "host/DosTypes.h"
#include "screen/MessageSink.h"

namespace sheetrun::start {

class CriticalErrors : public host::CriticalErrorHandler {
 public:
  // ErrNo of the messages.
  static constexpr int kWriteProtected = 31;  // "Disk is write-protected"
  static constexpr int kNotReady = 25;        // "Disk drive not ready"
  static constexpr int kPrinter = 29;         // "Printer error"
  static constexpr int kNoReservation = 37;   // "You have no reservation for this file"
  static constexpr int kDiskError = 30;       // "Disk error"

  CriticalErrors(cells::TextBuilder& text, screen::MessageSink& messages)
      : text_(text), messages_(&messages) {}

  // The message display can be replaced once the prompt layer is there.
  void SetMessageDisplay(screen::MessageSink& messages) { messages_ = &messages; }

  void OnCriticalError(host::CriticalCode code, host::DosError extended_error,
                       bool character_device) override;

  // The ErrNo of the message for a critical error.
  static int ErrNoOf(host::CriticalCode code, host::DosError extended_error);

  bool Flag() const { return flag_; }
  void ClearFlag() { flag_ = false; }

 private:
  cells::TextBuilder& text_;
  screen::MessageSink* messages_;
  bool flag_ = false;
};

}  // namespace sheetrun::start
