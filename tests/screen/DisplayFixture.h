/*
 * Lets a test store cells in a map, run the real display over them and read the outcome back from
 * the host's screen. FakeCells answers the display's cell and name queries, and its builder calls
 * pack attributes into flag words for the display to take apart. The fixture wires host, video,
 * services and cells to one display, so they share a single screen and a single value stack.
 * Screen rows and columns passed to its helpers count from 1, while the host's screen counts from
 * 0.
 */
#pragma once
// A worksheet display over the in-memory host with a small table of cells behind it. Every
// colour slot gets its own attribute (0x40 + slot) so that tests can tell the slots apart.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <utility>

#include "cells/TextBuilder.h"
#include "cells/ValueStack.h"
#include "host/memory/MemoryHost.h"
#include "screen/FormatWords.h"
#include "screen/Video.h"
#include "screen/VideoServices.h"
#include "screen/WorksheetDisplay.h"

namespace sheetrun::screen::testing {

class FakeCells : public DisplayCellSource {
 public:
  struct Stored {
    DisplayCell cell;
    std::string text;
  };
  std::map<std::pair<int, int>, Stored> cells;
  std::map<std::string, CellPosition> names;
  // Counts ReadCell calls, those that find nothing included. Nothing here resets it, so a test has
  // to compare it with an earlier reading or clear it.
  int lookups = 0;

  // The kind starts at bit 9, protection is bit 11 and the state starts at bit 12: Flags(2) gives
  // 0x0400 | 0x0800 = 0x0C00. Nothing is masked, so a kind above 3 would run into the protection
  // bit.
  static uint16_t Flags(int kind, int state = 0, bool is_protected = true) {
    return static_cast<uint16_t>(kind << 9 | state << 12 | (is_protected ? 0x0800 : 0));
  }
  static int PrefixCode(char prefix) {
    switch (prefix) {
      case '"':
        return 1;
      case '^':
        return 2;
      case '\\':
        return 3;
      case '|':
        return 4;
      default:
        return 0;
    }
  }
  // A fixed label (inline attributes, kind 3).
  Stored& Label(int column, int row, const std::string& text, char prefix = '\'') {
    // Finds or creates the entry, so the reset that follows clears what an earlier call left at
    // this position. The returned reference stays valid while other cells are added, because map
    // nodes do not move.
    Stored& s = cells[{column, row}];
    s.cell = {};
    s.cell.flags = static_cast<uint16_t>(Flags(3) | PrefixCode(prefix) << 4);
    s.text = text;
    return s;
  }
  // A label with an attribute entry (kind 2).
  Stored& EntryLabel(int column, int row, const std::string& text, char prefix = '\'',
                     bool is_protected = true) {
    Stored& s = cells[{column, row}];
    s.cell = {};
    s.cell.flags = Flags(2, 0, is_protected);
    s.cell.entry_flags = static_cast<uint16_t>(PrefixCode(prefix) << 4);
    s.text = text;
    return s;
  }
  Stored& Number(int column, int row, double value, uint16_t format_a = format_a::kGeneral,
                 uint16_t format_b = 0, bool is_protected = true) {
    Stored& s = cells[{column, row}];
    s.cell = {};
    s.cell.flags = Flags(0, 0, is_protected);
    s.cell.entry_format_a = format_a;
    s.cell.entry_format_b = format_b;
    s.cell.number = value;
    // The text lives outside the DisplayCell, so resetting the cell would leave the text of an
    // earlier label here.
    s.text.clear();
    return s;
  }

  bool ReadCell(int column, int row, DisplayCell& out) override {
    ++lookups;
    auto it = cells.find({column, row});
    if (it == cells.end()) return false;
    out = it->second.cell;
    out.text = it->second.text;
    return true;
  }
  // A registered name wins over a reading as an address and must match in case. Otherwise the
  // letters count in base 26 with A as 1, in either case: "ab12" gives column 1 * 26 + 2 = 28 and
  // row 12.
  bool LocateCell(std::string_view name, CellPosition& out) override {
    auto named = names.find(std::string(name));
    if (named != names.end()) {
      out = named->second;
      return true;
    }
    size_t i = 0;
    int column = 0;
    while (i < name.size() && std::isalpha(static_cast<unsigned char>(name[i]))) {
      column = column * 26 + (std::toupper(static_cast<unsigned char>(name[i])) - 'A' + 1);
      ++i;
    }
    int row = 0;
    const size_t digits = i;
    while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i]))) {
      row = row * 10 + (name[i] - '0');
      ++i;
    }
    // Columns end at 256, and a name without digits or with anything after them is refused. On
    // refusal `out` keeps its old value.
    if (column < 1 || column > 256 || i == digits || i != name.size() || row < 1) return false;
    out = {static_cast<int16_t>(column), static_cast<int16_t>(row)};
    return true;
  }
};

class DisplayTest : public ::testing::Test {
 protected:
  DisplayTest() {
    for (int slot = 0; slot < ColourTable::kSlots; ++slot) {
      video.colours.Set(slot, static_cast<uint8_t>(0x40 + slot));
    }
    host::DateTime today;
    today.year = 1991;
    today.month = 3;
    today.day = 7;
    host.Time().Set(today);
  }

  static uint8_t Slot(int slot) { return static_cast<uint8_t>(0x40 + slot); }
  // Screen text of 1-based row `row` from `column`, `count` characters.
  std::string Chars(int row, int column = 1, int count = 80) {
    return host.Screen().RowText(row - 1).substr(static_cast<size_t>(column - 1),
                                                 static_cast<size_t>(count));
  }
  uint8_t AttributeAt(int row, int column) {
    return host.Screen().At(row - 1, column - 1).attribute;
  }
  // The screen line of a worksheet row and the screen column of a worksheet column in window 1.
  int LineOf(int row) { return display.windows.Current().LineOfRow(row); }
  int ColumnOf(int column) {
    const VisibleColumn* v = display.windows.Current().FindColumn(column);
    return v == nullptr ? 0 : v->screen_column;
  }
  // Every character and attribute of the screen.
  std::string Snapshot() {
    std::string s;
    for (int r = 0; r < host.Screen().Rows(); ++r) {
      s += host.Screen().RowText(r) + host.Screen().RowAttributes(r) + "\n";
    }
    return s;
  }

  // The order of these members matters: they are constructed from top to bottom and the later ones
  // take the earlier ones as arguments, so moving the display up would hand it objects that do not
  // exist yet.
  host::MemoryHost host;
  cells::ValueStack stack;
  cells::TextBuilder text{stack};
  Video video{host.Screen(), host.Graph(), text};
  VideoServices services{host.Time(), host.Break()};
  FakeCells cells;
  DisplayInputWords inputs;
  FormatSettings settings;
  WorksheetDisplay display{video, text, services, cells, inputs, settings};
};

}  // namespace sheetrun::screen::testing
