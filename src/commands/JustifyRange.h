#pragma once
// Range Just: the text of a column of labels reflowed so that each line fits the width of the
// range's columns. The paragraph is gathered and laid out in a buffer of its own before any cell
// changes; a layout that would give a row more than the 240 characters a label holds changes
// nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "commands/CommandScreen.h"
#include "commands/EditHooks.h"
#include "commands/PrepareRange.h"
#include "entry/StoreEntry.h"
#include "screen/WindowState.h"
#include "screen/WorksheetColumns.h"

namespace sheetrun::commands {

struct ParagraphLayout {
  std::vector<std::string> lines;  // the rows that receive text, from the first
  bool overfull = false;           // the last row got more than the width
};

// Lays a paragraph out over at most `rows` rows of width `width`. A line that is cut ends at the
// last blank among the first `width` characters (so it never uses the width's last position),
// or, when there is none, at the first blank; the blank is dropped.
ParagraphLayout LayOutParagraph(std::string_view paragraph, int width, int rows);

class JustifyRange {
 public:
  static constexpr int kEnterRangeMsg = 201;
  static constexpr size_t kMaxParagraph = 8191;
  static constexpr size_t kMaxLabel = 240;

  JustifyRange(entry::EntryStore& entry, CommandScreen& screen, const screen::WindowSet& windows,
               const screen::WorksheetColumns& columns, EditHooks edit)
      : entry_(entry),
        screen_(screen),
        windows_(windows),
        columns_(columns),
        edit_(std::move(edit)),
        preparer_(entry) {}

  // The command: 0 when the prompt was escaped, 1 when it ran.
  int16_t Justify();
  // The work on a range already read; false when it sounded the bell and changed nothing.
  bool JustifyCells(const cells::CellRange& range);

 private:
  bool IsLabel(uint16_t flags, bool protection_on) const;
  // The one-row form: the range grows down over the labels that follow its first cell.
  int ExtendedLastRow(int column, int row, bool protection_on);
  int Width(const cells::CellRange& range) const;
  bool WriteLine(int column, int row, std::string_view text, bool laid_out);

  entry::EntryStore& entry_;
  CommandScreen& screen_;
  const screen::WindowSet& windows_;
  const screen::WorksheetColumns& columns_;
  EditHooks edit_;
  RangePreparer preparer_;
};

}  // namespace sheetrun::commands
