#pragma once
// The PC text screen as the program sees it: a buffer of character/attribute cells that the video
// layer writes directly (as it wrote B800h on a PC), plus the cursor. Present() hands what
// changed to the real output; the buffer itself is the truth that tests read back.
#include <cstdint>
#include <span>
#include <vector>

namespace sheetrun::host {

struct ScreenCell {
  uint8_t character = ' ';
  uint8_t attribute = 0x07;
  bool operator==(const ScreenCell&) const = default;
};

class TextScreen {
 public:
  static constexpr int kColumns = 80;

  virtual ~TextScreen() = default;

  int Rows() const { return rows_; }
  int Columns() const { return kColumns; }
  // Rows this output can show: 25, 43 or 50 (a terminal with fewer than 25 rows still gets 25).
  virtual int MaxRows() const = 0;
  // Switches to 25, 43 or 50 lines; false (and no change) when the output cannot show them.
  bool SetRows(int rows);

  // Row-major cells, Rows() x kColumns; index (row * kColumns + column), both 0-based.
  std::span<ScreenCell> Cells() { return cells_; }
  std::span<const ScreenCell> Cells() const { return cells_; }
  ScreenCell& At(int row, int column) { return cells_[row * kColumns + column]; }
  const ScreenCell& At(int row, int column) const { return cells_[row * kColumns + column]; }

  // BIOS cursor type: start and end scan lines; a start line with bit 5 set hides the cursor.
  void SetCursorShape(uint8_t start_line, uint8_t end_line);
  bool CursorVisible() const { return (cursor_start_ & 0x20) == 0; }
  uint8_t CursorStartLine() const { return cursor_start_; }
  uint8_t CursorEndLine() const { return cursor_end_; }
  // 0-based cursor place on page 0.
  void SetCursorPosition(int row, int column);
  int CursorRow() const { return cursor_row_; }
  int CursorColumn() const { return cursor_column_; }

  // Shows the buffer and cursor on the real output. Cheap when nothing changed.
  virtual void Present() = 0;

 protected:
  explicit TextScreen(int rows = 25);

 private:
  int rows_;
  std::vector<ScreenCell> cells_;
  uint8_t cursor_start_ = 0x26;
  uint8_t cursor_end_ = 0x07;
  int cursor_row_ = 0;
  int cursor_column_ = 0;
};

}  // namespace sheetrun::host
