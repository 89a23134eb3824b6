#pragma once
// The cell store (CELLFUNC): every cell, every formula record and the tables of other parts of the
// program as 12-byte records in one sequence sorted by (key column, row), packed across 16 KB
// cell pages of 1365 records, with the ColumnIndex telling where each key column lies.
//
// Like the rest of the program it works through registers that callers read right after a call:
// FoundCell and InsertionPoint after a lookup, the cursor, the current CellRange and its walk,
// and StoreErrorCode. A FoundCell pointer is valid only until the next call that can page.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "cells/AttributeTable.h"
#include "cells/CellRecord.h"
#include "cells/CellTextStore.h"
#include "cells/CellTypes.h"
#include "cells/ColumnIndex.h"
#include "cells/LittleEndian.h"
#include "cells/StoreErrors.h"
#include "cells/VirtualMemory.h"

namespace sheetrun::cells {

class TextBuilder;

// The registers of the last lookup or walk step.
struct FoundCell {
  int16_t page = 0;
  int16_t offset = -1;         // -1 when nothing was found
  uint8_t* pointer = nullptr;  // the record inside its resident page
  uint16_t flags = 0;
  bool Found() const { return offset >= 0; }
  StorePosition Position() const { return {page, offset}; }
};

// Compiled formula code holds positions of cells; before records move it goes back to the form
// that names cells by address (the formula engine implements this).
class CodeAddressing {
 public:
  virtual ~CodeAddressing() = default;
  virtual void ReturnToAddressForm() = 0;
};

class CellStore : public StoreErrorSink {
 public:
  CellStore(host::DosFileSystem& files, host::ExpandedMemory& emm, StoreErrorReporter& reporter,
            TextBuilder& builder, VmBudget budget = {});
  ~CellStore() override;
  CellStore(const CellStore&) = delete;
  CellStore& operator=(const CellStore&) = delete;

  // Clears the index, the attribute table and the counters, starts virtual memory and takes the
  // first cell page, ChunkPage and ResultTextArea page. False after a reported failure.
  bool StoreInit(std::string_view vm_path);

  // ---- Lookup ----
  // Fills FoundCell; when not found, its offset is -1 and InsertionPoint is set (except for
  // arguments out of range, which set neither).
  bool FindCell(int column, int row) {
    if (column < 0 || row < 1 || column > kLastKey) {
      found_.offset = -1;
      return false;
    }
    return FindInColumn(column, row);
  }
  const FoundCell& Found() const { return found_; }
  StorePosition InsertionPoint() const { return insertion_; }
  // Makes the record at a position the found cell (the program file's loader stores texts by
  // position); false for a position outside the sequence.
  bool LocateRecord(StorePosition p);
  // The found cell as a value (a copy of its record).
  CellRecord FoundRecord() const { return CellRecord::Load(found_.pointer); }

  // A cursor over one key column: placed at (column, row) or its InsertionPoint.
  void PositionCursor(int column, int row);
  // Loads the record under the cursor into FoundCell and advances; false (offset -1) past the
  // end of the column.
  bool NextRecord();
  int CursorRow() const { return cursor_row_; }
  // The row-by-row form: for rows asked in increasing order, the record of that row or the run
  // covering it; false for a row in a gap.
  bool RecordForRow(int row);

  // ---- The current range and its walk ----
  CellRange& CurrentRange() { return range_; }
  const CellRange& CurrentRange() const { return range_; }
  // Row-major over the current range, following its direction; each step looks the cell up.
  void WalkStart();
  void WalkStartNormalised();
  bool WalkNext();
  CellRef WalkCell() const { return walk_cell_; }

  // ---- Changing the sequence ----
  // Makes every cell of the rectangle exist; missing ones become the template (flags, the row,
  // the four payload words). False when no memory was found (nothing has changed then).
  bool FillRange(uint16_t template_flags, int first_column, int last_column, int first_row,
                 int last_row, const std::array<uint16_t, 4>& template_words = {});
  // Removes the records of the rows in the columns, trimming runs that overlap the block.
  bool DeleteCells(int first_column, int last_column, int first_row, int last_row);
  // Row insertion and deletion in one key column.
  bool ShiftRowsDown(int column, int first, int last);
  bool ShiftRowsUp(int column, int first, int last);
  // New inline attributes for one cell (the run and result-text bits stay the store's),
  // creating it as a blank cell when missing and merging or splitting runs of blank cells.
  bool SetInlineAttributes(int column, int row, uint8_t attributes);

  // ---- Attributes ----
  // The index of an equal entry, adding one when none; -1 after "Attribute Table overflow".
  int FindOrAddAttributes(uint16_t w0, uint16_t w1, uint16_t w2);
  // Writes the index into the low byte of the found cell's flags.
  bool SetCellAttributes(int index);
  AttributeTable& Attributes() { return attributes_; }

  // ---- Texts ----
  // Writes the found cell's text (with a first word before it, for a run's count).
  bool StoreCellText(std::string_view text, std::optional<uint16_t> first_word = std::nullopt);
  // Appends the found cell's text to the current temporary string; its length.
  int ReadCellText();
  // The same with the label prefix character in front (the prefix counts in the length).
  int ReadCellTextWithPrefix();
  char LabelPrefixOf(const CellRecord& record) const;
  CellTextStore& Texts() { return texts_; }

  // Pushes the found cell's value onto the ValueStack (a missing cell reads as the Integer 0).
  void PushCellValue();

  // ---- Errors ----
  void ReportStoreError(StoreError code) override;
  StoreError StoreErrorCode() const { return error_code_; }
  void SetStoreErrorCode(StoreError code) { error_code_ = code; }

  // ---- Records by position (the program file, the evaluator) ----
  CellRecord RecordAt(StorePosition p) {
    return CellRecord::Load(vm_.AccessPageForReading(p.page) + p.offset);
  }
  void WriteRecordAt(StorePosition p, const CellRecord& r) {
    r.Save(vm_.AccessPage(p.page) + p.offset);
  }
  // Allocates cell pages up to and including `page`.
  bool EnsureCellPages(int page);
  ColumnIndex& Index() { return index_; }
  const ColumnIndex& Index() const { return index_; }
  int32_t RecordCount() const { return index_.End(); }

  VirtualMemory& Memory() { return vm_; }
  TextBuilder& Builder() { return builder_; }
  void SetCodeAddressing(CodeAddressing* code) { code_ = code; }

  int LastColumn() const { return last_column_; }
  int LastRow() const { return last_row_; }
  void SetLastColumn(int c) { last_column_ = c; }
  void SetLastRow(int r) { last_row_ = r; }

 private:
  bool FindInColumn(int column, int row);
  // Lookups come in runs (a cell asked again, then the next row): the answer near the last one
  // is checked first, in O(1), before the two-level search.
  enum class Lookup { kHit, kMiss, kUnknown };
  Lookup FindNearFinger(int32_t& finger, int row, int32_t start, int32_t end);
  bool FindByHalving(int column, int row);
  int16_t RowAtLinear(int32_t linear) {
    const StorePosition p = PositionOf(linear);
    return ReadI16(vm_.AccessPageForReading(p.page) + p.offset + 2);
  }
  bool Hit(int page, int offset, const uint8_t* page_bytes) {
    found_.page = static_cast<int16_t>(page);
    found_.offset = static_cast<int16_t>(offset);
    found_.pointer = const_cast<uint8_t*>(page_bytes) + offset;
    found_.flags = ReadU16(found_.pointer);
    vm_.MarkModified(page);
    return true;
  }
  void Miss(StorePosition insertion) {
    insertion_ = insertion;
    found_.page = insertion.page;
    found_.offset = -1;
  }
  void LoadFound(int32_t linear);

  // Record moves in record numbers; pages are locked while two are worked on.
  CellRecord RecordAtLinear(int32_t linear) { return RecordAt(PositionOf(linear)); }
  void WriteLinear(int32_t linear, const CellRecord& r) { WriteRecordAt(PositionOf(linear), r); }
  void MoveRecords(int32_t from, int32_t to, int32_t count);
  // Opens a gap of n records at `at` inside key column `column`; the later columns move.
  bool InsertGap(int column, int32_t at, int32_t n);
  void RemoveRecords(int column, int32_t at, int32_t n);
  void BeforeCellsMove(int first_column);
  void ForgetFoundCell() { found_ = FoundCell{}; }

  // FillRange's parts.
  int32_t MissingInColumn(int column, int first_row, int last_row);
  void FillColumnBackward(int column, int32_t old_start, int32_t old_end, int32_t new_end,
                          const CellRecord& model, int first_row, int last_row);
  // SetInlineAttributes' parts.
  void MergeBlankAround(int column, int32_t at);
  static bool MergeableBlank(const CellRecord& r);
  static void MakePiece(CellRecord& r, int row, int count);

  int32_t FoundLinear() const { return LinearIndex(found_.Position()); }

  VirtualMemory vm_;
  StoreErrorReporter& reporter_;
  TextBuilder& builder_;
  CellTextStore texts_;
  AttributeTable attributes_;
  ColumnIndex index_;
  CodeAddressing* code_ = nullptr;

  FoundCell found_;
  StorePosition insertion_;
  // For each key column, the greatest record not below the start of its last lookup's row
  // (its start - 1 when none): only a guess, checked against the sequence before it is used.
  // One for each column, as the screen reads its cells a row at a time across the columns.
  std::array<int32_t, kColumnIndexEntries> fingers_{};
  StoreError error_code_ = StoreError::kNone;

  int cursor_column_ = 0;
  int32_t cursor_ = 0;
  int cursor_row_ = 0;

  CellRange range_;
  CellRef walk_cell_;
  bool walk_started_ = false;
  bool walk_done_ = true;

  int last_column_ = kLastWorksheetKey;
  int last_row_ = kMaxWorksheetRow;
};

}  // namespace sheetrun::cells
