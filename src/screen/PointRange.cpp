/*
 * Runs the prompt in which a range is pointed at or typed. PointRange saves the window position,
 * the mode and the hidden-column setting, then alternates ShowRange and OnKey until a Step
 * accepts, cancels or restarts, and End puts the saved state back. While pointing, the store's
 * current range and windows_.pointer move together: the first corner is the anchor, the last
 * corner the free one under the pointer. The corners may therefore stand in reverse order until
 * PointRange normalises an accepted range. A typed address or a chosen name leaves pointing and
 * goes through the address reader instead.
 */
#include "screen/PointRange.h"

namespace sheetrun::screen {

namespace {
// Column number to letters, counted from 1 and good for one or two letters (up to 702, "ZZ"). For
// 27, 26 / 26 gives the first letter A and 26 % 26 the second A, so "AA"; 26 itself is still "Z".
std::string Letters(int c) {
  std::string out;
  if (c > 26) out += static_cast<char>('A' + (c - 1) / 26 - 1);
  out += static_cast<char>('A' + (c - 1) % 26);
  return out;
}
}  // namespace

std::string RangePointer::RangeText(const cells::CellRange& r) {
  if (r.first_column <= 0 || r.first_row <= 0 || r.last_column <= 0 || r.last_row <= 0) return {};
  return Letters(r.first_column) + std::to_string(r.first_row) + ".." + Letters(r.last_column) +
         std::to_string(r.last_row);
}

void RangePointer::SetSingleCell() {
  const CellPosition p = windows_.pointer;
  store_.CurrentRange() = {p.column, p.row, p.column, p.row};
}

// Moves the last corner and leaves the anchor alone, so pointing up or left of the anchor gives a
// range with its corners reversed.
void RangePointer::SetFreeCorner() {
  cells::CellRange& r = store_.CurrentRange();
  r.last_column = windows_.pointer.column;
  r.last_row = windows_.pointer.row;
}

void RangePointer::ShowRange() {
  // The worksheet first, the prompt last: a prompt box stays on top of the highlight.
  if (pointing_ && range_anchored) {
    // A normalised copy is highlighted; the registers keep their order, because the next pointer
    // key must still stretch from the anchor. The prompt below shows that raw order, for example
    // "C5..A1".
    const cells::CellRange rect = cells::NormalizeRange(store_.CurrentRange());
    screen_.ShowHighlight(&rect);
  } else {
    screen_.ShowHighlight(nullptr);
  }
  screen_.ShowPrompt(screen_.MessageText(prompt_msg_no) + ": " + RangeText(store_.CurrentRange()));
}

// Puts the window back where the prompt found it before a text is typed. The hidden columns stay
// displayed until End.
void RangePointer::GiveUpPointing() {
  if (!pointing_) return;
  pointing_ = false;
  screen_.ShowHighlight(nullptr);
  RestoreWindowPosition(windows_, columns_, saved_);
  screen_.RedrawWindows();
}

// Goes back to the position saved by the latest PointRange, so a caller that sets
// caller_restores_window may call this after that prompt and before the next one.
void RangePointer::RestoreWindow() {
  RestoreWindowPosition(windows_, columns_, saved_);
  screen_.RedrawWindows();
}

void RangePointer::End() {
  range_anchored = false;
  pointer_moved = false;
  mover_.point_mode = false;
  screen_.ShowHighlight(nullptr);
  // Has to come before RestoreWindow, whose redraw lays the columns out by this setting.
  columns_.show_hidden_mode = saved_show_hidden_;
  screen_.SetMode(saved_mode_);
  screen_.ClosePrompt();
  if (!caller_restores_window) RestoreWindow();
}

// With `chosen` the name is taken as it is and `first` is not used; otherwise `first` opens the
// line editor. A negative edit result or an unreadable address restarts the prompt instead of
// ending it.
RangePointer::Step RangePointer::TypedText(KeyCode first, const std::string* chosen) {
  GiveUpPointing();
  std::string text = chosen != nullptr ? *chosen : std::string(1, static_cast<char>(first));
  if (chosen == nullptr) {
    const int16_t result = screen_.EditTyped(screen_.MessageText(prompt_msg_no), text);
    if (result < 0) return Step::kRestart;
  }
  builder_.PushText(text);
  const bool ok = addresses_.ParseLocation(false);
  // Popped before the result is looked at, so that success and failure both leave the builder's
  // stack as it was.
  builder_.Pop();
  if (!ok) {
    screen_.ReportInvalidCoordinate();
    return Step::kRestart;
  }
  return Step::kAccept;
}

RangePointer::Step RangePointer::OnKey(KeyCode code) {
  if (key::IsPointerKey(code)) {
    if (!pointing_) return Step::kGoOn;
    // The move draws the worksheet; ShowRange puts the prompt box back on top afterwards.
    screen_.LiftPrompt();
    mover_.Move(code);
    pointer_moved = true;
    if (range_anchored) {
      SetFreeCorner();
    } else {
      SetSingleCell();
    }
    return Step::kGoOn;
  }
  cells::CellRange& r = store_.CurrentRange();
  switch (code) {
    case '.':
      if (!range_anchored) {
        range_anchored = true;
        corner_step_ = 0;
        SetSingleCell();
        return Step::kGoOn;
      }
      // The anchor and the free corner change places in one coordinate, the columns and the rows
      // in turn, so that four presses visit the four corners.
      if (corner_step_ % 2 == 0) {
        // From A1..C5 with the pointer on C5, the presses give C1..A5, C5..A1, A5..C1 and A1..C5
        // again, and the pointer follows the last corner: A5, A1, C1, C5.
        std::swap(r.first_column, r.last_column);
      } else {
        std::swap(r.first_row, r.last_row);
      }
      ++corner_step_;
      windows_.pointer = {r.last_column, r.last_row};
      screen_.ShowPointer();
      return Step::kGoOn;
    case key::kEsc:
      // The first Esc drops the anchor and returns the pointer to it; an Esc without an anchor
      // cancels the prompt.
      if (!range_anchored) return Step::kCancel;
      range_anchored = false;
      windows_.pointer = {r.first_column, r.first_row};
      SetSingleCell();
      screen_.ShowPointer();
      return Step::kGoOn;
    case key::kBackspace:
      range_anchored = false;
      // The pointer is set before SetSingleCell, which copies it into the registers.
      windows_.pointer = start_pointer_;
      SetSingleCell();
      screen_.ShowPointer();
      return Step::kGoOn;
    case key::kF3: {
      const std::optional<std::string> name = screen_.ChooseName();
      if (!name) return Step::kGoOn;
      return TypedText(0, &*name);
    }
    case key::kEnter:
      return Step::kAccept;
    case key::kBreak:
      return Step::kCancel;
    default:
      // A printable character starts a typed address. The period is handled above, so it anchors
      // and cannot begin a text.
      if (code >= 32 && code <= 255) return TypedText(code, nullptr);
      screen_.ErrorBeep();
      return Step::kGoOn;
  }
}

bool RangePointer::PointRange() {
  // Taken before anything changes; End and a restart both depend on these saved values.
  saved_ = SaveWindowPosition(windows_);
  start_pointer_ = windows_.pointer;
  saved_mode_ = screen_.ModeNo();
  saved_show_hidden_ = columns_.show_hidden_mode;
  columns_.show_hidden_mode = 1;
  mover_.point_mode = true;
  screen_.SetMode(kPointMode);
  // Hidden columns now take room on the screen, marked, so that the pointer can stand in them.
  if (saved_show_hidden_ == 0) screen_.RedrawWindows();
  pointing_ = true;
  corner_step_ = 0;
  // An offered range keeps its first corner as anchor, and the pointer goes to its last corner,
  // ready to stretch it.
  if (range_anchored) {
    const cells::CellRange& r = store_.CurrentRange();
    windows_.pointer = {r.last_column, r.last_row};
    screen_.ShowPointer();
  } else {
    SetSingleCell();
  }

  bool accepted = false;
  for (;;) {
    ShowRange();
    const Step step = OnKey(screen_.GetKey());
    if (step == Step::kAccept) {
      accepted = true;
      break;
    }
    if (step == Step::kCancel) break;
    if (step == Step::kRestart) {
      // The prompt starts again, pointing from the cell under the pointer.
      pointing_ = true;
      range_anchored = false;
      windows_.pointer = saved_.pointer;
      SetSingleCell();
    }
  }
  // Cancelling skips this and leaves the registers as pointing last set them, not as they were
  // before the prompt.
  if (accepted) store_.CurrentRange() = cells::NormalizeRange(store_.CurrentRange());
  End();
  return accepted;
}

}  // namespace sheetrun::screen
