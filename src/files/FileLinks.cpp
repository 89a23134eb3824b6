/*
 * Fetches the values that link formulas take from cells of other worksheet files. ParseFileLink
 * splits a link into file and reference, and ReadLinkedValues goes through one file once for a
 * whole list of references. LinkFiles opens the file and either refreshes the link table, one run
 * of entries at a time, or answers a single typed link. Values come back in the order of the
 * references, and Refresh relies on that to put them back at the right table entries.
 */
#include "files/FileLinks.h"

#include <unordered_map>

#include "files/Reservation.h"
#include "files/WorksheetFormat.h"
#include "files/WorksheetRecordReader.h"
#include "host/BorrowedFile.h"
#include "program/CodecFile.h"

namespace sheetrun::files {

namespace {

// False means that the record carries no value, and the caller passes over it without marking the
// cell as found.
bool ValueOf(const WorksheetRecord& record, LoadValue& value) {
  switch (record.kind) {
    case RecordKind::kInteger:
      value.number = record.integer;
      return true;
    case RecordKind::kNumber:
    case RecordKind::kFormula:
      switch (record.number_class) {
        case StoredDouble::kValue:
          value.number = record.number;
          return true;
        case StoredDouble::kNa:
          value.kind = LoadValue::Kind::kNa;
          return true;
        case StoredDouble::kErr:
          value.kind = LoadValue::Kind::kErr;
          return true;
        case StoredDouble::kNotANumber:
          if (record.kind == RecordKind::kFormula) return false;  // its STRING follows
          // A plain number record has no STRING to wait for, so a stored value that is not a
          // number becomes ERR.
          value.kind = LoadValue::Kind::kErr;
          return true;
      }
      return false;
    case RecordKind::kLabel:
      value.kind = LoadValue::Kind::kText;
      value.prefix = record.prefix;
      value.text = record.text;
      return true;
    case RecordKind::kString:
      value.kind = LoadValue::Kind::kText;
      value.text = record.text;
      return true;
    default:
      return false;
  }
}

}  // namespace

bool ParseFileLink(std::string_view text, FileLinkText& link) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.substr(0, 2) != "<<") return false;
  text.remove_prefix(2);
  size_t close = text.find(">>");
  // For "+<<BUDGET>>A1" the text left here is "BUDGET>>A1" with close at 6, and the reference
  // starts at 8. An empty file name (close at 0) and an empty reference ("BUDGET>>", where 6 + 2
  // reaches the size) are refused, with link untouched.
  if (close == std::string_view::npos || close == 0 || close + 2 >= text.size()) return false;
  link.file = text.substr(0, close);
  link.reference = text.substr(close + 2);
  return true;
}

LoadResult ReadLinkedValues(WorksheetInput& input, const std::vector<std::string>& references,
                            const AddressReader& read_address, std::vector<LinkValue>& values) {
  // The list gets its full length before anything can fail, one value for each reference.
  values.assign(references.size(), LinkValue{});
  WorksheetRecordReader reader(input);
  if (LoadResult begun = BeginWorksheet(input, reader); begun != LoadResult::kOk) return begun;
  WorksheetRecord record;
  RecordRange file_range;
  // Each reference's cell, relative to the file's first cell, once it is known.
  struct Target {
    bool named = false;
    bool known = false;
    int column = 0;
    int row = 0;
  };
  std::vector<Target> targets(references.size());
  // The references by the cell they name, so that a cell record costs one lookup however many
  // links read the file; rebuilt in the rare file whose names follow its cells.
  std::unordered_multimap<uint32_t, size_t> by_cell;
  const auto cell_key = [](int column, int row) {
    // The column takes the high 16 bits and the row the low ones: column 2, row 5 gives 131077.
    // Without the 16-bit casts a negative row would spread its sign bits over the column.
    return (static_cast<uint32_t>(static_cast<uint16_t>(column)) << 16) |
           static_cast<uint16_t>(row);
  };
  const auto index_targets = [&] {
    // Clearing first keeps a rebuild from entering a reference twice. A multimap is needed because
    // two references may name the same cell.
    by_cell.clear();
    for (size_t i = 0; i < targets.size(); ++i)
      if (targets[i].known) by_cell.emplace(cell_key(targets[i].column, targets[i].row), i);
  };
  bool addresses_read = false;
  // The names come before the cells: what no name resolved may be an address.
  const auto read_addresses = [&] {
    if (addresses_read) return;
    addresses_read = true;
    for (size_t i = 0; i < references.size(); ++i) {
      CellBlock block;
      // A reference already resolved as a range name is not tried as an address, so the name wins
      // when a text could be both.
      if (!targets[i].known && read_address(references[i], block)) {
        // The block counts from 1 and the file from 0. Column 3, row 5 in a file whose range
        // starts at column 1, row 2 becomes column 1, row 2.
        targets[i] = {false, true, block.first_column - 1 - file_range.first_column,
                      block.first_row - 1 - file_range.first_row};
      }
    }
    index_targets();
  };
  for (;;) {
    WorksheetRecordReader::Result r = reader.Next(record);
    if (r == WorksheetRecordReader::Result::kIoError) return LoadResult::kIoError;
    if (r == WorksheetRecordReader::Result::kBadFile) return LoadResult::kNotWorksheet;
    if (record.kind == RecordKind::kEof) break;
    if (record.kind == RecordKind::kRange) {
      // Names and addresses are both measured from this range, so it has to be read before them
      // for the offsets to be right.
      file_range = record.range;
      continue;
    }
    if (record.kind == RecordKind::kName) {
      bool resolved = false;
      for (size_t i = 0; i < references.size(); ++i) {
        // The search goes on after a match because several links may use one name. A reference
        // already known keeps its first target.
        if (!targets[i].known && SameRangeName(record.text, references[i])) {
          // A name that covers a larger range stands for its first cell.
          targets[i] = {true, true, record.range.first_column - file_range.first_column,
                        record.range.first_row - file_range.first_row};
          resolved = true;
        }
      }
      // Before the addresses are read there is no index to mend; read_addresses will build it with
      // these names included.
      if (resolved && addresses_read) index_targets();
      continue;
    }
    if (!IsCellKind(record.kind)) continue;
    read_addresses();
    LoadValue value;
    if (!ValueOf(record, value)) continue;
    const auto [first, last] = by_cell.equal_range(cell_key(record.column, record.row));
    for (auto it = first; it != last; ++it) {
      // A later record for the same cell replaces the earlier value.
      values[it->second].found = true;
      values[it->second].value = value;
    }
  }
  // A file without cell records has not read its addresses yet; this lets them still count as
  // resolved. Otherwise the call does nothing.
  read_addresses();
  input.End();
  // Resolved says that the reference was understood, found that its cell held a value. A link to
  // an empty cell is therefore resolved but not found.
  for (size_t i = 0; i < references.size(); ++i) values[i].resolved = targets[i].known;
  return LoadResult::kOk;
}

// The quiet flag silences only the message for a missing file or a directory. A wrong form or an
// invalid worksheet is reported even so, while a failed open or read returns false without a
// message from here.
bool LinkFiles::ReadFile(const std::string& file, const std::vector<std::string>& references,
                         std::vector<LinkValue>& values, bool quiet_when_missing) {
  uint8_t attributes = 0;
  if (files_.GetAttributes(file, attributes) != host::DosError::kNone ||
      (attributes & host::kDirectory) != 0) {
    if (!quiet_when_missing) messages_.ShowError(err::kFileDoesNotExist, file);
    return false;
  }
  std::unique_ptr<host::DosFile> stream = opener_.Open(start::OpenKind::kSharedRead, file);
  // A character device or a pipe may never end: its links are not found, as for a failed open.
  if (!stream || stream->IsDevice()) return false;
  program::CodecFile codec(std::make_unique<host::BorrowedFile>(*stream));
  WorksheetInput input(
      codec, UsesPackedForm(settings_.Word(program::settings_offset::kCompatibleFiles), file));
  switch (ReadLinkedValues(input, references, read_address_, values)) {
    case LoadResult::kOk:
      return true;
    case LoadResult::kWrongForm:
      messages_.ShowError(err::kCompatibility, file);
      return false;
    case LoadResult::kNotWorksheet:
      messages_.ShowError(err::kNotValidInput, file);
      return false;
    default:
      return false;
  }
}

bool LinkFiles::Refresh(LinkTable& table) {
  std::vector<LinkEntry> entries = table.Entries();
  if (entries.empty()) return false;
  size_t first = 0;
  while (first < entries.size()) {
    // Neighbouring entries for one file form a run and cost one reading: files A, A, B give the
    // runs 0 to 1 and 2. If A came again after B, it would be read again.
    size_t end = first + 1;
    while (end < entries.size() && Reservation::SameFile(entries[end].file, entries[first].file))
      ++end;
    std::vector<std::string> references;
    for (size_t i = first; i < end; ++i) references.push_back(entries[i].reference);
    std::vector<LinkValue> values;
    if (ReadFile(entries[first].file, references, values, true)) {
      // The values count from the start of the run and the table from its own start, hence i -
      // first.
      for (size_t i = first; i < end; ++i) table.Resolve(i, values[i - first]);
    } else {
      for (size_t i = first; i < end; ++i) table.MarkNotFound(i);
    }
    first = end;
  }
  return true;
}

LinkValue LinkFiles::TypedLinkValue(const FileLinkText& link) {
  std::vector<LinkValue> values;
  LinkValue err;
  err.found = true;
  err.value.kind = LoadValue::Kind::kErr;
  // values[0] may be looked at only after ReadFile has succeeded, so the order of the two tests
  // matters. A failed read or an unknown reference gives ERR, while an empty cell comes back with
  // found still false.
  if (!ReadFile(link.file, {link.reference}, values, true) || !values[0].resolved) return err;
  return values[0];
}

}  // namespace sheetrun::files
