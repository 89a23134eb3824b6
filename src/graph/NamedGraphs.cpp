/*
 * Keeps each named graph as one text record in a reserved column of the cell store, sorted by name
 * so that the range names' search can find it. The rows from 1 to the count stay filled without
 * gaps: creating opens a row, deleting closes one, and the count, held in the range names object,
 * follows. Settings are packed into a record on writing and unpacked on reading.
 */
#include "graph/NamedGraphs.h"

#include <algorithm>
#include <array>

namespace sheetrun::graph {

namespace {
constexpr uint16_t kRecordFlags = 0x0600;  // kind 3: text with inline attributes

// Text that is too long is cut: a 45-character title in a 40-byte field keeps 39 characters and
// one zero.
void AppendPadded(std::string& out, const std::string& text, size_t pad) {
  // At least one zero byte ends every padded text.
  const size_t n = std::min(text.size(), pad - 1);
  out.append(text, 0, n);
  out.append(pad - n, '\0');
}

std::string UpToZero(std::string_view field) {
  const size_t end = field.find('\0');
  return std::string(field.substr(0, end == std::string_view::npos ? field.size() : end));
}
}  // namespace

std::string NamedGraphs::RecordText(std::string_view upper_name, const GraphSettings& s) {
  std::string text(upper_name);
  std::array<uint8_t, GraphSettings::kBlockSize> block{};
  s.EncodeBlock(block);
  text.append(reinterpret_cast<const char*>(block.data()), block.size());
  // Block, titles and legends add up to 184 + 4 * 40 + 6 * 20 = 464 bytes, which must equal kTail,
  // or the name can no longer be split off.
  for (const std::string& title : s.titles) AppendPadded(text, title, kTitlePad);
  for (const std::string& legend : s.legends) AppendPadded(text, legend, kLegendPad);
  return text;
}

std::optional<GraphSettings> NamedGraphs::Decode(std::string_view record) {
  if (record.size() < static_cast<size_t>(kTail)) return std::nullopt;
  // Measured from the end, because the name in front varies in length: a 470-byte record has a
  // 6-character name.
  const std::string_view tail = record.substr(record.size() - kTail);
  GraphSettings s;
  std::array<uint8_t, GraphSettings::kBlockSize> block{};
  std::copy_n(reinterpret_cast<const uint8_t*>(tail.data()), block.size(), block.begin());
  s.DecodeBlock(block);
  size_t at = GraphSettings::kBlockSize;
  for (std::string& title : s.titles) {
    title = UpToZero(tail.substr(at, kTitlePad));
    at += kTitlePad;
  }
  for (std::string& legend : s.legends) {
    legend = UpToZero(tail.substr(at, kLegendPad));
    at += kLegendPad;
  }
  return s;
}

std::string NamedGraphs::NameOf(std::string_view record) {
  if (record.size() < static_cast<size_t>(kTail)) return {};
  return std::string(record.substr(0, record.size() - kTail));
}

bool NamedGraphs::RecordAt(int row, std::string& text) {
  if (!store_.FindCell(cells::kGraphColumn, row)) return false;
  builder_.PushEmptyText();
  store_.ReadCellText();
  // The text is copied out before Pop takes the builder's entry away; each push here needs its
  // pop.
  text.assign(builder_.TopText());
  builder_.Pop();
  return true;
}

bool NamedGraphs::Write(int row, std::string_view text, bool create) {
  // A new row has no cell yet, so one is made with the record flags first; otherwise FindCell
  // below would fail.
  if (create &&
      !store_.FillRange(kRecordFlags, cells::kGraphColumn, cells::kGraphColumn, row, row)) {
    return false;
  }
  if (!store_.FindCell(cells::kGraphColumn, row)) return false;
  return store_.StoreCellText(text);
}

CreateResult NamedGraphs::Create(std::string_view name, const GraphSettings& settings) {
  if (name.empty() || name.size() > static_cast<size_t>(kMaxName)) return CreateResult::kBadName;
  const std::string upper = commands::RangeNames::UpperName(name);
  const std::string record = RecordText(upper, settings);
  // A positive result is the row of that name; otherwise its negation is the row where the name
  // belongs, so -3 means insert at row 3.
  const int found = names_.FindName(upper, cells::kGraphColumn);
  if (found > 0) {
    if (!Write(found, record, false)) return CreateResult::kNoMemory;
    Changed();
    return CreateResult::kReplaced;
  }
  // Checked after the search, so a full table still lets an existing graph be replaced.
  if (Count() >= max_graphs) return CreateResult::kTableFull;
  const int at = -found;
  // With five graphs, inserting at row 3 moves the later records down, while row 6 lies past the
  // end and needs no move.
  if (at <= Count()) store_.ShiftRowsDown(cells::kGraphColumn, at, at);
  if (!Write(at, record, true)) {
    // Closes the gap again. The count has not been raised yet, so this test gives the same answer
    // as the one above.
    if (at <= Count()) store_.ShiftRowsUp(cells::kGraphColumn, at, at);
    return CreateResult::kNoMemory;
  }
  ++names_.graph_count;
  Changed();
  return CreateResult::kCreated;
}

std::optional<GraphSettings> NamedGraphs::Use(std::string_view name) {
  if (Count() <= 0 || name.empty()) return std::nullopt;
  const int row = names_.FindName(name, cells::kGraphColumn);
  std::string record;
  if (row <= 0 || !RecordAt(row, record)) return std::nullopt;
  return Decode(record);
}

bool NamedGraphs::Delete(std::string_view name) {
  if (Count() <= 0) return false;
  const int row = names_.FindName(name, cells::kGraphColumn);
  if (row <= 0) return false;
  store_.DeleteCells(cells::kGraphColumn, cells::kGraphColumn, row, row);
  // Closes the emptied row, since the search and Names rely on rows 1 to the count.
  store_.ShiftRowsUp(cells::kGraphColumn, row, row);
  --names_.graph_count;
  Changed();
  return true;
}

void NamedGraphs::Reset() {
  store_.DeleteCells(cells::kGraphColumn, cells::kGraphColumn, 1, cells::kMaxStoreRow);
  names_.graph_count = 0;
  Changed();
}

std::vector<std::string> NamedGraphs::Names() {
  std::vector<std::string> out;
  std::string record;
  for (int row = 1; row <= Count(); ++row) {
    // A row that cannot be read is skipped, so the list can be shorter than the count.
    if (RecordAt(row, record)) out.push_back(NameOf(record));
  }
  return out;
}

bool NamedGraphs::RewriteAt(int row, const GraphSettings& settings) {
  std::string record;
  if (!RecordAt(row, record) || record.size() < static_cast<size_t>(kTail)) return false;
  // Reusing the stored name keeps the record in its sorted place, so no rows move.
  return Write(row, RecordText(NameOf(record), settings), false);
}

}  // namespace sheetrun::graph
