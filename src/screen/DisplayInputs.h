#pragma once
// The words of other parts of the program that the status line and the panel texts show: the
// line editor's overwrite mode, the End key, the file and combine modes, the keyboard's shift
// byte, a running macro, pending recalculation, a file held read-only, the page number of
// printing. The display only reads them, at the moment it draws, so it never shows a stale copy.
#include <cstdint>

namespace sheetrun::screen {

class DisplayInputs {
 public:
  virtual ~DisplayInputs() = default;
  virtual bool OverwriteMode() const = 0;
  virtual bool EndPending() const = 0;   // End was pressed and waits for a direction
  virtual int FileSaveMode() const = 0;  // -1 All, 1 Both, 0 Input
  virtual int CombineMode() const = 0;   // -1 Sub, 1 Add, 0 Copy
  // BIOS shift byte: the lock states and the held Alt, Ctrl and Shift keys.
  virtual uint8_t ShiftByte() const = 0;
  virtual bool MacroRunning() const = 0;
  virtual bool CalcPending() const = 0;
  virtual bool ReadOnly() const = 0;  // the worksheet file is held without a reservation
  virtual int PageNumber() const = 0;
  // Cell references in panel texts are resolved only once the worksheet is loaded.
  virtual bool WorksheetLoaded() const = 0;
};

// Plain words behind the interface: for tests, and for a run until each owner reports its own.
class DisplayInputWords : public DisplayInputs {
 public:
  bool overwrite_mode = false;
  bool end_pending = false;
  int file_save_mode = 0;
  int combine_mode = 0;
  uint8_t shift_byte = 0;
  bool macro_running = false;
  bool calc_pending = false;
  bool read_only = false;
  int page_number = 1;
  bool worksheet_loaded = true;

  bool OverwriteMode() const override { return overwrite_mode; }
  bool EndPending() const override { return end_pending; }
  int FileSaveMode() const override { return file_save_mode; }
  int CombineMode() const override { return combine_mode; }
  uint8_t ShiftByte() const override { return shift_byte; }
  bool MacroRunning() const override { return macro_running; }
  bool CalcPending() const override { return calc_pending; }
  bool ReadOnly() const override { return read_only; }
  int PageNumber() const override { return page_number; }
  bool WorksheetLoaded() const override { return worksheet_loaded; }
};

}  // namespace sheetrun::screen
