#pragma once
// The lowest screen layer: writes characters and attributes straight into the text screen's
// cells, clears and scrolls, keeps the colour table, saves and restores screen areas under
// pop-up boxes and draws frames and shadows. Texts come as temporary strings of the text
// builder; PutText pops what it writes.
//
// Writes only change the cell buffer; Flush() shows them. The key reader flushes before it waits,
// so a whole redraw reaches the terminal at once.
#include <array>
#include <cstdint>

#include "cells/TextBuilder.h"
#include "host/Graphics.h"
#include "host/TextScreen.h"
#include "screen/ColourTable.h"
#include "screen/VideoState.h"

namespace sheetrun::screen {

class Video {
 public:
  static constexpr const char* kSource = "VIDEO";

  Video(host::TextScreen& screen, host::Graphics& graphics, cells::TextBuilder& text);

  // The words of this layer; callers set them and call the operations.
  VideoState state;
  DisplayFlags display_flags;
  int16_t graph_shown = 0;   // a graph covers the screen: attribute fills do nothing
  int16_t panel_frozen = 0;  // macros froze the panel: the worksheet display draws nothing
  int16_t screen_width = 80;
  int16_t last_screen_row = 24;  // zero-based: 24, 42 or 49
  // The work area's right column, the end of ClearToLineEnd; the worksheet display sets it.
  int16_t work_area_right = 80;
  ColourTable colours;

  // Sets the display flags from what the terminal and the graphics layer accept, and clears.
  void DetectDisplay();
  // Switches the screen to last_screen_row + 1 lines; when the terminal cannot show them, to 25
  // lines with last_screen_row = 24.
  void SetScreenLines();
  // The most lines the output can show now (25, 43 or 50).
  int MaxScreenRows() const { return screen_.MaxRows(); }
  // True when writes would wait for the retrace on a PC. Here writes are always direct; the
  // flag is kept because the settings and Ctrl+F10 carry it.
  bool WaitsForRetrace() const;
  // Ctrl+F10: 1 becomes -1 and back.
  void ToggleRetraceWait() {
    display_flags.no_retrace_wait = static_cast<int16_t>(-display_flags.no_retrace_wait);
  }

  void ClearScreen();
  // Writes the top temporary string at (row, column) in attribute and pops it. The text is cut
  // at the screen's right edge, and nothing is written below the last screen row.
  void PutText();
  void ClearToLineEnd();
  void FillAttribute();
  void FillRectAttribute();
  // The second entry: the highlight attribute (slot 2) over the current rectangle.
  void FillRectAttributeHighlight();

  void SaveRun();
  void RestoreRun();
  void DiscardRun();

  // Saves the current rectangle (with the shadow when shadow_flag is set) into a new temporary
  // string left on the stack. False when it did not all fit: the rows saved so far stay saved.
  bool SaveRect();
  // Writes the rectangle saved in the top temporary string back and pops it.
  void RestoreRect();

  void DrawShadow();
  void DrawBox(BoxStyle style);

  // Scroll the given rectangle (1-based, inclusive) by run_length lines; the freed lines are
  // blanked. As with the BIOS, a line count of 0 (or one past the height) blanks it all.
  void ScrollWindowUp(int top, int left, int bottom, int right);
  void ScrollWindowDown(int top, int left, int bottom, int right);

  void HideCursor();
  void ShowCursor();
  bool CursorShown() const { return screen_.CursorVisible(); }
  void PlaceCursor();

  // Shows what was written on the real output.
  void Flush();

 private:
  // Rows and columns that writes reach (the terminal's buffer and the settings' geometry).
  int VisibleRows() const;
  int VisibleColumns() const;
  // Cell at 1-based (row, column), or nullptr outside the visible screen.
  host::ScreenCell* CellAt(int row, int column);
  // Sets attributes of up to `count` cells from (row, column), cut at the right edge.
  void FillRow(int row, int column, int count, uint8_t attribute);
  void PutChar(int row, int column, uint8_t character, uint8_t attribute);
  void Scroll(int top, int left, int bottom, int right, bool up);
  uint8_t BlankAttribute() const;

  host::TextScreen& screen_;
  host::Graphics& graphics_;
  cells::TextBuilder& text_;

  // The one SaveRun slot.
  struct SavedRun {
    bool full = false;
    int row = 0;
    int column = 0;
    int count = 0;
    std::array<host::ScreenCell, host::TextScreen::kColumns> cells{};
  } saved_run_;
};

}  // namespace sheetrun::screen
