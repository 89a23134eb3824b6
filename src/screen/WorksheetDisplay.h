#pragma once
// The worksheet display: lays the screen out, draws the control panel, the windows with their
// frame and cells, the cell pointer and the status line, and keeps the pointer visible by
// scrolling. It owns the display's words (layout, windows, columns, the application's panel
// texts); the other parts of the program set them and call the drawing operations.
//
// Cost: a row is drawn right to left with one lookup per visible column and one write per
// non-empty field (labels flow into empty neighbours); moving the pointer without scrolling
// touches only the two highlighted fields, their frame colours and the kept cell line.
#include <cstdint>

#include "cells/TextBuilder.h"
#include "screen/CellPointer.h"
#include "screen/CellTextResolver.h"
#include "screen/ControlPanel.h"
#include "screen/DisplayCellSource.h"
#include "screen/DisplayInputs.h"
#include "screen/DisplayLayout.h"
#include "screen/FormatCell.h"
#include "screen/PanelText.h"
#include "screen/StatusLine.h"
#include "screen/Video.h"
#include "screen/VideoServices.h"
#include "screen/WindowState.h"
#include "screen/WorksheetColumns.h"
#include "screen/WorksheetFrame.h"

namespace sheetrun::screen {

class WorksheetDisplay {
 public:
  static constexpr int kAllColumnsHidden = 274;

  WorksheetDisplay(Video& video, cells::TextBuilder& text, VideoServices& services,
                   DisplayCellSource& cells, const DisplayInputs& inputs,
                   const FormatSettings& settings);
  WorksheetDisplay(const WorksheetDisplay&) = delete;
  WorksheetDisplay& operator=(const WorksheetDisplay&) = delete;

  // The display's words.
  LayoutSwitches switches;
  DisplayLayout layout;
  WindowSet windows;
  WorksheetColumns columns;
  PanelTexts panel_texts;
  // WindowFrozen ({WINDOWSOFF}): the worksheet windows are not drawn until it is cleared.
  int16_t window_frozen = 0;
  // Range pointing and FIND highlight their range themselves: the pointer then marks only its
  // row number and column letters.
  int16_t range_highlight = 0;

  // Lays the screen out again, clears it and draws everything.
  void RedrawScreen();
  void DrawControlPanel() { panel_.DrawControlPanel(); }
  void DrawCellLine() { panel_.DrawCellLine(); }
  void DrawStatusLine() { status_.DrawStatusLine(); }
  void DrawModeIndicator(int mode) { status_.DrawModeIndicator(mode); }
  int16_t ModeNo() const { return status_.mode_no; }
  void DrawColumnBorder(const WorksheetWindow& window) { frame_.DrawColumnBorder(window); }
  // One worksheet row in one window: its cells and its row number. The pointer's highlight is
  // not kept: redraw its row through RedrawRow.
  void DrawRow(const WorksheetWindow& window, int row);
  // A window's letters and all its rows.
  void DrawWindow(WorksheetWindow& window);
  // Every window's columns laid out again and drawn, with the pointer and the status line: after
  // a command changed cells or widths but not the layout of the screen.
  void RedrawWindows();
  // A row in every window that shows it, keeping the pointer's highlight.
  void RedrawRow(int row);

  // Scrolls the current window when the pointer left it, highlights the pointer's field and
  // rebuilds the cell line.
  void ShowCellPointer();
  void HideCellPointer() {
    if (window_frozen == 0) pointer_.Hide();
  }
  // Hide, move, show: a pointer move.
  void MovePointerTo(CellPosition cell);

  void ResolveCellText() { resolver_.ResolveCellText(); }
  PanelTextLayout& PanelLayout() { return panel_layout_; }
  const CellFormatter& Formatter() const { return formatter_; }
  std::string_view CellLine() const { return panel_.CellLine(); }

 private:
  bool Suppressed() const { return video_.graph_shown != 0 || video_.panel_frozen != 0; }
  bool WindowsSuppressed() const { return Suppressed() || window_frozen != 0; }
  // The window's letter line: its BorderText when it has one, else the column letters.
  void DrawLetterLine(const WorksheetWindow& window);
  bool CellUnprotected(CellPosition cell);
  // Draws what a scroll of the window needs: moved lines by the video layer, new lines drawn.
  void FollowScroll(WorksheetWindow& window, const ScrollChange& change);
  void SyncOtherWindow(const WorksheetWindow& window, const ScrollChange& change);
  DecodedAttributes Decode(const WorksheetWindow& window, const DisplayCell& cell) const;

  Video& video_;
  cells::TextBuilder& text_;
  DisplayCellSource& cells_;
  const FormatSettings& settings_;
  CellFormatter formatter_;
  CellTextResolver resolver_;
  PanelTextLayout panel_layout_;
  StatusLine status_;
  ControlPanel panel_;
  WorksheetFrame frame_;
  CellPointer pointer_;
  // The one field being formatted; kept here so that drawing a row allocates nothing.
  CellField field_{};
  DisplayCell cell_{};
};

}  // namespace sheetrun::screen
