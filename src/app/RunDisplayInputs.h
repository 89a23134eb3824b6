#pragma once
// The words the status line shows, read from their owners at the moment the display draws: the
// key reader (overwrite mode, the shift byte, a running macro), pointer movement (End waiting for
// a direction), the command menu (the File Mode and Combine modes) and recalculation (CALC).
// The owners are built after the display, so they are linked in once they exist; until then the
// words read as in a fresh run.
#include <functional>

#include "formula/Recalculation.h"
#include "screen/DisplayInputs.h"
#include "screen/KeyInput.h"
#include "screen/MovePointer.h"
#include "start/CommandDispatch.h"

namespace sheetrun::app {

class RunDisplayInputs : public screen::DisplayInputs {
 public:
  explicit RunDisplayInputs(screen::KeyInput& keys) : keys_(keys) {}

  void Link(const screen::MovePointer& pointer, const start::CommandMenu& commands,
            const formula::Recalculation& recalc) {
    pointer_ = &pointer;
    commands_ = &commands;
    recalc_ = &recalc;
  }
  // The worksheet file is held without a reservation (the file layer says).
  void SetReadOnlySource(std::function<bool()> read_only) { read_only_ = std::move(read_only); }
  // Panel texts name cells only once the cells are loaded.
  bool worksheet_loaded = false;
  int page_number = 1;

  bool OverwriteMode() const override { return keys_.overwrite_mode != 0; }
  bool EndPending() const override { return pointer_ != nullptr && pointer_->end_mode; }
  int FileSaveMode() const override { return commands_ != nullptr ? commands_->save_mode : 0; }
  int CombineMode() const override { return commands_ != nullptr ? commands_->combine_mode : 0; }
  uint8_t ShiftByte() const override { return keys_.shift_state; }
  bool MacroRunning() const override { return keys_.Macro().MacroLevel() > 0; }
  bool CalcPending() const override { return recalc_ != nullptr && recalc_->CalcPending(); }
  bool ReadOnly() const override { return read_only_ && read_only_(); }
  int PageNumber() const override { return page_number; }
  bool WorksheetLoaded() const override { return worksheet_loaded; }

 private:
  screen::KeyInput& keys_;
  const screen::MovePointer* pointer_ = nullptr;
  const start::CommandMenu* commands_ = nullptr;
  const formula::Recalculation* recalc_ = nullptr;
  std::function<bool()> read_only_;
};

}  // namespace sheetrun::app
