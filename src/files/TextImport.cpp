#include "files/TextImport.h"

#include <string>

#include "files/ImportLines.h"
#include "files/ImportScan.h"

namespace sheetrun::files {

namespace {

// Stores one value; false when the import ends here (result filled in).
bool Store(EntryTarget& target, int column, int row, const LoadValue& value, ImportResult& result) {
  if (column > target.LastColumn() || row > target.LastRow()) return true;  // passed over
  int refusal = target.StoreEntry(column, row, value);
  if (refusal < 0) {
    result.end = ImportResult::End::kStoreFailed;
    return false;
  }
  if (refusal > 0) {
    result.end = ImportResult::End::kRefused;
    result.refused_msg = refusal;
    return false;
  }
  ++result.stored;
  return true;
}

}  // namespace

ImportResult TextImport::Import(program::CodecFile& file, EntryTarget& target, int pointer_column,
                                int pointer_row, bool numbers,
                                const formula::ReaderSettings& settings) {
  ImportResult result;
  ImportLines lines(file);
  std::string line;
  int row = pointer_row - 1;
  for (;;) {
    // Every line takes a row of its own: past the worksheet's last row nothing more can be
    // stored, and the rest of the file is not read (a device of endless lines ends here too).
    if (row >= target.LastRow()) return result;
    ImportLines::Result r = lines.Next(line);
    if (r == ImportLines::Result::kIoError) {
      result.end = ImportResult::End::kReadError;
      return result;
    }
    if (r == ImportLines::Result::kEnd) return result;
    ++row;
    ++result.lines;
    int column = pointer_column;
    if (line.empty()) continue;
    if (!numbers) {
      LoadValue label;
      label.kind = LoadValue::Kind::kText;
      label.text = line;
      if (!Store(target, column, row, label, result)) return result;
      continue;
    }
    for (ImportItem& item : ParseNumbersLine(line, settings)) {
      LoadValue value;
      switch (item.kind) {
        case ImportItem::Kind::kUnreadable:
          result.end = ImportResult::End::kUnreadable;
          return result;
        case ImportItem::Kind::kNumber:
          value.number = item.number.AsDouble();
          break;
        case ImportItem::Kind::kLabel:
          value.kind = LoadValue::Kind::kText;
          value.text = std::move(item.text);
          break;
      }
      if (!Store(target, column, row, value, result)) return result;
      ++column;
    }
  }
}

}  // namespace sheetrun::files
