/*
 * Serves a query with its record tests, field mapping and cell copies. Prepare keeps the input
 * range and compiles the criteria into code_, and the other record methods rely on both, so it
 * must come first.
 */
#include "data/QueryRecords.h"

namespace sheetrun::data {

namespace cf = cells::cell_flags;

bool QueryRecords::Prepare(const cells::CellRange& input, const cells::CellRange& criteria) {
  input_ = cells::NormalizeRange(input);
  const cells::CellRange c = cells::NormalizeRange(criteria);
  // Both arrays run first column, first row, last column, last row.
  const int16_t in[4] = {input_.first_column, input_.first_row, input_.last_column,
                         input_.last_row};
  const int16_t cr[4] = {c.first_column, c.first_row, c.last_column, c.last_row};
  return evaluator_.CompileRecordCriteria(in, cr, code_);
}

bool QueryRecords::Matches(int row) {
  // The evaluator numbers records from 0, below the field names: with names in row 10, row 11 is
  // record 0.
  return evaluator_.RecordMatches(code_, row - (input_.first_row + 1));
}

std::vector<int> QueryRecords::MatchingRows() {
  std::vector<int> rows;
  for (int row = input_.first_row + 1; row <= input_.last_row; ++row)
    if (Matches(row)) rows.push_back(row);
  return rows;
}

std::optional<std::string> QueryRecords::FieldName(int column, int row) {
  const CellContent c = cells_.Read(column, row);
  // A cell that is not a plain label names no field, so its column takes no part in the mapping.
  if (!c.IsText() || !c.IsPlain()) return std::nullopt;
  std::string name = c.text;
  for (char& ch : name)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return name;
}

// Only the first row of the output range is read for names. The map starts as zeros, so an input
// column without a partner keeps 0. Two input columns of the same name get the same output column.
QueryRecords::FieldMap QueryRecords::MapFields(const cells::CellRange& given) {
  const cells::CellRange out = cells::NormalizeRange(given);
  FieldMap map{};
  std::vector<std::pair<int, std::string>> outputs;
  for (int oc = out.first_column; oc <= out.last_column; ++oc)
    if (std::optional<std::string> name = FieldName(oc, out.first_row))
      outputs.emplace_back(oc, std::move(*name));
  for (int ic = input_.first_column; ic <= input_.last_column; ++ic) {
    const std::optional<std::string> name = FieldName(ic, input_.first_row);
    if (!name) continue;
    for (const auto& [oc, output_name] : outputs)
      if (output_name == *name) map[static_cast<size_t>(ic - 1)] = static_cast<int16_t>(oc);
  }
  return map;
}

entry::StoreOutcome QueryRecords::CopyCell(cells::CellRef from, cells::CellRef to,
                                           bool missing_as_empty) {
  const CellContent source = cells_.Read(from.column, from.row);
  if (!source.exists) {
    // Reported as stored, though nothing was written, so that a missing cell does not look like a
    // refusal.
    if (!missing_as_empty) return entry::StoreOutcome::kStored;
    return cells_.StoreEntry(to.column, to.row, entry::EntryValue::Text("'"));
  }
  const entry::StoreOutcome out = cells_.StoreEntry(to.column, to.row, source.AsEntry());
  if (out != entry::StoreOutcome::kStored || source.IsFixedLabel()) return out;
  // The target keeps its own override, kind, drill-down and formula bits.
  cells::CellStore& store = cells_.Store();
  // Storing the entry does not carry over the source's flags, so the stored record is looked up
  // and its flags are merged.
  if (!store.FindCell(to.column, to.row)) return out;
  cells::CellRecord rec = store.FoundRecord();
  constexpr uint16_t kTaken = cf::kAttributeMask | cf::kProtected | cf::kValueStateMask;
  // Bits in the mask come from the source, the others from the target. With a mask of 0x0F, target
  // 0xA3 and source 0x5C give 0xAC.
  rec.flags = static_cast<uint16_t>((rec.flags & ~kTaken) | (source.flags & kTaken));
  store.WriteRecordAt(store.Found().Position(), rec);
  return out;
}

}  // namespace sheetrun::data
