#pragma once
// The worksheet's columns as the display lays them out: one width word per column and the set of
// hidden columns, with the three-way hidden test that pointer movement, drawing and the title
// commands all ask.
#include <array>
#include <cstdint>

namespace sheetrun::screen {

enum class ColumnShow {
  kVisible,
  kShownMarked,  // hidden, but shown with a "*" after its letters while hidden columns are shown
  kHidden,
};

class WorksheetColumns {
 public:
  static constexpr int kColumns = 256;
  static constexpr int kMaxWidth = 240;
  static constexpr int kHiddenWords = 32;

  // One word per column 1..256; 0 means the window's default width.
  std::array<int16_t, kColumns> column_width{};
  // Column c is bit (c - 1) mod 8 of word (c - 1) div 8; only the low 8 bits of a word are used.
  std::array<uint16_t, kHiddenWords> hidden_columns{};
  // On while a range is pointed, the input range is active or a query finds: hidden columns are
  // then drawn and reachable, marked with "*".
  int16_t show_hidden_mode = 0;
  // The application's SecurityFlags word; bit 15 keeps hidden columns hidden in every mode.
  uint16_t security_flags = 0;
  // The last column in use (from the cell store); columns beyond it count as hidden.
  int16_t last_column = kColumns;

  bool HiddenBit(int column) const;
  void SetHidden(int column, bool hidden);

  ColumnShow Show(int column) const;
  // Hidden columns take no screen space; shown-but-marked ones do.
  bool TakesSpace(int column) const { return Show(column) != ColumnShow::kHidden; }

  // The column's own width, or `default_width` when its word is 0.
  int Width(int column, int default_width) const;
  // The width the column takes on the screen: 0 for a hidden column.
  int ScreenWidth(int column, int default_width) const {
    return TakesSpace(column) ? Width(column, default_width) : 0;
  }
};

}  // namespace sheetrun::screen
