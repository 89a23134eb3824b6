/*
 * Keeps cells in append-only vectors for records, texts and addresses that share one slot number,
 * with an ordered map from (column, row) to slot. Setters go through Slot, which creates a missing
 * cell, while the readers report a missing one as false. Callers hold a StorePosition, which is
 * just the slot number split into page and offset, so At, ReadText and StoreResult reach a record
 * without searching the map. Column walks share the single iterator walk_, so one walk runs at a
 * time and must begin with FirstInColumn.
 */
#include "formula/MapCells.h"

#include <algorithm>
#include <array>
#include <bit>

#include "formula/TextFunctions.h"

namespace sheetrun::formula {
namespace {

// At 12 bytes a record the largest offset is 1364 * 12 = 16368, which fits the 16-bit field.
constexpr size_t kPerPage = 1365;

// Replaces the kind and state bits together and leaves the other flags, such as protection, as
// they were.
void SetKind(CellRecordView& r, CellKind k, ValueState s) {
  r.flags = static_cast<uint16_t>((r.flags & ~(cellflag::KindMask | cellflag::StateMask)) |
                                  (static_cast<uint16_t>(k) << cellflag::KindShift) |
                                  (static_cast<uint16_t>(s) << cellflag::StateShift));
}

}  // namespace

// Slot 2000 gives page 1 and offset 635 * 12 = 7620; SlotOf turns that back into 1365 + 635 =
// 2000.
StorePosition MapCells::PositionOf(size_t slot) {
  return StorePosition{static_cast<uint16_t>(slot / kPerPage),
                       static_cast<uint16_t>((slot % kPerPage) * 12)};
}

size_t MapCells::SlotOf(StorePosition p) {
  return size_t{p.page} * kPerPage + p.offset / 12;
}

// The three vectors must grow together, since one slot number indexes them all. Growth can move
// the records, so a reference into records_ must be taken after this call, not held across it.
size_t MapCells::Slot(int column, int row) {
  auto it = index_.find({column, row});
  if (it != index_.end()) return it->second;
  size_t slot = records_.size();
  CellRecordView r;
  r.row = static_cast<int16_t>(row);
  SetKind(r, CellKind::InlineText, ValueState::Blank);
  r.flags |= cellflag::Protected;
  records_.push_back(r);
  texts_.emplace_back();
  addresses_.emplace_back(column, row);
  index_[{column, row}] = slot;
  return slot;
}

void MapCells::Put(size_t slot, const CellResult& v) {
  CellRecordView& r = records_[slot];
  switch (v.type) {
    case CellResult::Integer:
    case CellResult::Long: {
      SetKind(r, CellKind::LongInteger, ValueState::Plain);
      // Going through unsigned makes the shifts well defined for negatives: -2 is stored as FE FF
      // FF FF, low byte first.
      uint32_t u = static_cast<uint32_t>(v.whole);
      for (int i = 0; i < 4; ++i) r.payload[i] = static_cast<uint8_t>(u >> (8 * i));
      break;
    }
    case CellResult::Real: {
      SetKind(r, CellKind::Number, ValueState::Plain);
      uint64_t bits = std::bit_cast<uint64_t>(v.real);
      for (int i = 0; i < 8; ++i) r.payload[i] = static_cast<uint8_t>(bits >> (8 * i));
      break;
    }
    case CellResult::Text:
      SetKind(r, CellKind::Text, ValueState::Plain);
      // The characters live in texts_; the payload holds just the length, low byte first, so 300
      // becomes 44, 1.
      texts_[slot].assign(v.text);
      r.payload[0] = static_cast<uint8_t>(v.text.size());
      r.payload[1] = static_cast<uint8_t>(v.text.size() >> 8);
      break;
    // NA and Err change the state bits alone, so the cell keeps its kind and its old payload.
    case CellResult::NA:
      r.flags =
          static_cast<uint16_t>((r.flags & ~cellflag::StateMask) | (3 << cellflag::StateShift));
      break;
    case CellResult::Err:
      r.flags =
          static_cast<uint16_t>((r.flags & ~cellflag::StateMask) | (2 << cellflag::StateShift));
      break;
  }
}

void MapCells::SetNumber(int c, int r, double v) {
  Put(Slot(c, r), CellResult{CellResult::Real, 0, v, {}});
}
void MapCells::SetLong(int c, int r, int32_t v) {
  Put(Slot(c, r), CellResult{CellResult::Long, v, 0, {}});
}

void MapCells::SetText(int c, int r, std::string_view text, int prefix) {
  size_t s = Slot(c, r);
  CellRecordView& rec = records_[s];
  SetKind(rec, CellKind::InlineText, ValueState::Plain);
  // Rebuilds the whole low byte of the flags: the prefix goes to bits 4..6, so 2 gives 0x20, and
  // the byte's other bits are cleared.
  rec.flags = static_cast<uint16_t>((rec.flags & ~0xFF) | ((prefix & 7) << 4));
  texts_[s].assign(text);
  rec.payload[0] = static_cast<uint8_t>(text.size());
  rec.payload[1] = static_cast<uint8_t>(text.size() >> 8);
}

void MapCells::SetState(int c, int r, ValueState state) {
  CellRecordView& rec = records_[Slot(c, r)];
  rec.flags = static_cast<uint16_t>((rec.flags & ~cellflag::StateMask) |
                                    (static_cast<uint16_t>(state) << cellflag::StateShift));
}

void MapCells::SetFlags(int c, int r, uint16_t set, uint16_t clear) {
  CellRecordView& rec = records_[Slot(c, r)];
  // Clearing comes first, so a bit named in both masks ends up set.
  rec.flags = static_cast<uint16_t>((rec.flags & ~clear) | set);
}

// The row and any text already stored for the cell stay as they are.
void MapCells::SetRecord(int c, int r, uint16_t flags, const uint8_t payload[8]) {
  CellRecordView& rec = records_[Slot(c, r)];
  rec.flags = flags;
  std::copy(payload, payload + 8, rec.payload);
}

// Only the map entry goes. The record keeps its slot so that later slots don't shift, and a
// position already held still reads it; setting the cell again makes a new slot. Erasing the cell
// walk_ points at invalidates the walk.
void MapCells::Erase(int c, int r) {
  auto it = index_.find({c, r});
  if (it != index_.end()) index_.erase(it);
}

bool MapCells::Get(int c, int r, CellRecordView& record, std::string* text) {
  auto it = index_.find({c, r});
  if (it == index_.end()) return false;
  record = records_[it->second];
  if (text) *text = texts_[it->second];
  return true;
}

// Names are folded here and in LookupName alike, so lookups ignore case; a repeated name replaces
// its range.
void MapCells::SetName(std::string name, int c1, int r1, int c2, int r2) {
  for (char& ch : name) ch = UpperChar(ch);
  names_[name] = {static_cast<int16_t>(c1), static_cast<int16_t>(r1), static_cast<int16_t>(c2),
                  static_cast<int16_t>(r2)};
}

bool MapCells::LookupName(std::string_view name, int16_t range[4]) {
  std::string key(name);
  for (char& ch : key) ch = UpperChar(ch);
  auto it = names_.find(key);
  if (it == names_.end()) return false;
  for (int i = 0; i < 4; ++i) range[i] = it->second[i];
  return true;
}

bool MapCells::Find(int column, int row, CellRecordView& record, StorePosition& position) {
  auto it = index_.find({column, row});
  if (it == index_.end()) return false;
  record = records_[it->second];
  position = PositionOf(it->second);
  return true;
}

bool MapCells::At(StorePosition p, CellRecordView& record) {
  size_t s = SlotOf(p);
  if (s >= records_.size()) return false;
  record = records_[s];
  return true;
}

bool MapCells::AddressOf(StorePosition p, int& column, int& row) {
  size_t s = SlotOf(p);
  if (s >= records_.size()) return false;
  column = addresses_[s].first;
  row = addresses_[s].second;
  return true;
}

// Appends to out instead of replacing it, and finds the text by position alone.
void MapCells::ReadText(const CellRecordView&, StorePosition p, std::string& out) {
  size_t s = SlotOf(p);
  if (s < texts_.size()) out.append(texts_[s]);
}

void MapCells::StoreResult(StorePosition p, const CellResult& v) {
  size_t s = SlotOf(p);
  if (s < records_.size()) Put(s, v);
}

// Creates the cell when missing, whereas StoreResult ignores a position beyond the records.
void MapCells::StoreResultAt(int column, int row, const CellResult& v) {
  Put(Slot(column, row), v);
}

bool MapCells::FirstInColumn(int column, int first, int last, CellRecordView& record,
                             StorePosition& position) {
  // The map sorts by column, then row, so this lands on the first existing cell at or below the
  // starting row and empty rows cost nothing.
  walk_ = index_.lower_bound({column, first});
  return NextInColumn(column, last, record, position);
}

bool MapCells::NextInColumn(int column, int last, CellRecordView& record, StorePosition& position) {
  if (walk_ == index_.end() || walk_->first.first != column || walk_->first.second > last)
    return false;
  record = records_[walk_->second];
  position = PositionOf(walk_->second);
  // Advancing before returning leaves walk_ on the next cell; adding cells during a walk doesn't
  // invalidate it.
  ++walk_;
  return true;
}

}  // namespace sheetrun::formula
