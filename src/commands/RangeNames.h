#pragma once
// The range-name table: one inline-text record per name in NameColumn, rows 1..NameCount without
// gaps, kept in ascending order of the name. A record's text is the name in upper case followed by
// six bytes: first column - 1, last column - 1 (one byte each), first row and last row (16-bit
// little-endian words; a last row of 65535 reads as the worksheet's last row).
//
// The same search serves the named graphs of GraphColumn, whose records carry 464 bytes of
// settings behind the name.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cells/CellAddress.h"
#include "cells/CellStore.h"
#include "cells/CellTypes.h"
#include "cells/RowShift.h"
#include "cells/TextBuilder.h"

namespace sheetrun::commands {

struct NameEntry {
  std::string name;
  cells::CellRange range;
};

enum class DefineResult { kDefined, kReplaced, kTableFull, kNoMemory };

class RangeNames : public cells::RangeNameLookup {
 public:
  static constexpr int kMaxNameLength = 15;
  static constexpr int kMaxNames = 32766;
  static constexpr int kNameTail = 6;
  static constexpr int kGraphTail = 464;

  RangeNames(cells::CellStore& store, cells::TextBuilder& builder)
      : store_(store), builder_(builder) {}

  // NameCount: a word of the worksheet state, saved and loaded with it.
  int16_t name_count = 0;
  // The count of named graphs; the graph settings keep it in step with GraphColumn.
  int16_t graph_count = 0;
  // The largest table DefineName fills (the store's limit; tests make it small).
  int max_names = kMaxNames;

  // Binary search among rows 1..count of NameColumn or GraphColumn: the row (>= 1) when found,
  // otherwise -r with r the row at which the name would be inserted. A record missing from a
  // probed row is store error 7 "Name Table corrupt", which ends the program.
  int FindName(std::string_view text, int column = cells::kNameColumn);
  // FindName in NameColumn; when found, the store's range registers hold the name's range and
  // the result is the row; otherwise 0.
  int LookupName(std::string_view text);
  // The ParseLocation side: the name's range without touching anything else.
  bool LookupName(std::string_view name, cells::CellRange& range) override;

  // The text is cut to 15 characters and upper-cased. An existing name gets the new range. A new
  // name in a full table is refused (kTableFull): the caller shows "Name Table full" and the
  // program goes on.
  DefineResult DefineName(std::string_view text, const cells::CellRange& range);
  bool DeleteName(std::string_view text);
  // Name Reset: every name goes.
  void DeleteAllNames();
  // Rows inserted or deleted: every name's range follows its rows (a last row of 65535 stays the
  // worksheet's last row); a name whose rows were all deleted goes. The count of names deleted.
  int AdjustRows(const cells::RowShift& shift);

  // The names in table order (for the lists, and for saving).
  std::vector<NameEntry> AllNames();
  // The name part of the record at a row of a table column.
  std::string NameAt(int row, int column = cells::kNameColumn);
  bool EntryAt(int row, NameEntry& entry);

  // "A1..C5", as the lists and prompts show a range.
  static std::string RangeText(const cells::CellRange& range);
  static std::string ColumnLetters(int key_column);
  static std::string UpperName(std::string_view text);
  // Byte-wise over the shorter length, then the shorter first.
  static int CompareNames(std::string_view a, std::string_view b);
  // The record text of a name and range.
  static std::string RecordText(std::string_view upper_name, const cells::CellRange& range);

 private:
  int CountOf(int column) const { return column == cells::kGraphColumn ? graph_count : name_count; }
  static int TailOf(int column) { return column == cells::kGraphColumn ? kGraphTail : kNameTail; }
  // The whole text of a record; false when the row holds none.
  bool RecordTextAt(int column, int row, std::string& text);
  bool DecodeRange(std::string_view record_text, cells::CellRange& range) const;
  bool WriteRecord(int row, std::string_view text, bool create);

  cells::CellStore& store_;
  cells::TextBuilder& builder_;
};

}  // namespace sheetrun::commands
