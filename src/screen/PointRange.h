#pragma once
// Asking for a range: the user types an address or a range name, or points at the range in POINT
// mode, anchoring one corner with "." and stretching the highlighted rectangle with the pointer
// keys. The result is left in the cell store's range registers.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cells/CellAddress.h"
#include "cells/CellStore.h"
#include "cells/TextBuilder.h"
#include "screen/MovePointer.h"

namespace sheetrun::screen {

class PointRangeScreen {
 public:
  virtual ~PointRangeScreen() = default;
  virtual KeyCode GetKey() = 0;
  virtual void ErrorBeep() = 0;
  virtual std::string MessageText(int msg_no) = 0;
  // The prompt line: the message, ": " and the range text.
  virtual void ShowPrompt(std::string_view text) = 0;
  virtual void ClosePrompt() = 0;
  // The worksheet is about to be drawn under the prompt: a prompt box over it is taken away, the
  // screen under it put back, until ShowPrompt opens it again on top. The drawing operations
  // below do it themselves.
  virtual void LiftPrompt() {}
  virtual int ModeNo() const = 0;
  virtual void SetMode(int mode_no) = 0;
  // The highlighted rectangle (normalised), or none.
  virtual void ShowHighlight(const cells::CellRange* rect) = 0;
  // The pointer was put on a cell by pointing itself (a corner, Esc, Backspace).
  virtual void ShowPointer() = 0;
  // The window was put back: draw it again.
  virtual void RedrawWindows() = 0;
  // A typed text, begun with its first character, edited with the line editor (mode -1) under
  // the prompt; the edit result.
  virtual int16_t EditTyped(std::string_view prompt, std::string& text) = 0;
  // " -- Invalid Coordinate", shown as the store's error report.
  virtual void ReportInvalidCoordinate() = 0;
  // F3: the list of range names; nothing when there are none or it was left without a choice.
  virtual std::optional<std::string> ChooseName() = 0;
};

class RangePointer {
 public:
  static constexpr int kMsgEnterRange = 201;
  static constexpr int kPointMode = 2;

  RangePointer(MovePointer& mover, WindowSet& windows, WorksheetColumns& columns,
               cells::CellStore& store, cells::CellAddressReader& addresses,
               cells::TextBuilder& builder, PointRangeScreen& screen)
      : mover_(mover),
        windows_(windows),
        columns_(columns),
        store_(store),
        addresses_(addresses),
        builder_(builder),
        screen_(screen) {}

  // PromptMsgNo: the caller sets it before PointRange.
  int16_t prompt_msg_no = kMsgEnterRange;
  // A range is anchored: the range registers' first corner is the anchor. A caller that keeps a
  // range for the next prompt leaves this set, and the prompt starts from that range.
  bool range_anchored = false;
  // Set after the first pointer key of the prompt.
  bool pointer_moved = false;
  // The caller puts the window back itself (RestoreWindow) after acting on the range.
  bool caller_restores_window = false;

  // True with the normalised range in the range registers; false when cancelled.
  bool PointRange();
  // The plain range prompt: "Enter Range".
  bool PromptRange() {
    prompt_msg_no = kMsgEnterRange;
    return PointRange();
  }
  // Offers a starting range, anchored, for the next PointRange.
  void OfferRange(const cells::CellRange& range) {
    store_.CurrentRange() = range;
    range_anchored = true;
  }
  void RestoreWindow();

  // The range text: first cell, "..", last cell ("A1..C5"); empty for registers of 0 or less.
  static std::string RangeText(const cells::CellRange& range);

 private:
  enum class Step { kGoOn, kAccept, kCancel, kRestart };
  Step OnKey(KeyCode code);
  Step TypedText(KeyCode first, const std::string* chosen);
  void SetSingleCell();
  void SetFreeCorner();
  void ShowRange();
  void GiveUpPointing();
  void End();

  MovePointer& mover_;
  WindowSet& windows_;
  WorksheetColumns& columns_;
  cells::CellStore& store_;
  cells::CellAddressReader& addresses_;
  cells::TextBuilder& builder_;
  PointRangeScreen& screen_;

  SavedWindowPosition saved_;
  CellPosition start_pointer_;
  int saved_mode_ = 0;
  int16_t saved_show_hidden_ = 0;
  bool pointing_ = true;
  int corner_step_ = 0;
};

}  // namespace sheetrun::screen
