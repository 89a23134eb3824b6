/*
 * Lets formulas read and write worksheet cells either by column and row or by the page and offset
 * of a record. Find and the column walk hand out positions, which At, AddressOf and StoreResult
 * check before use. The store asks for the address form before it moves records; the code then
 * gives up its positions and the generation changes. Lookups share the store's one found cell, so
 * a new lookup replaces the result of the last.
 */
#include "formula/StoreCells.h"

#include <cstring>

#include "cells/TextBuilder.h"
#include "formula/Evaluator.h"

namespace sheetrun::formula {

using cells::CellRecord;
namespace cf = cells::cell_flags;

StoreCells::StoreCells(cells::CellStore& store) : store_(store) {
  // The store holds this pointer until the destructor takes it back, so the store must outlive
  // this object.
  store_.SetCodeAddressing(this);
  UseDirectRecords(&store_.Memory(), &generation_);
}

StoreCells::~StoreCells() {
  store_.SetCodeAddressing(nullptr);
}

CellRecordView StoreCells::ViewOf(const CellRecord& r) {
  CellRecordView v;
  v.flags = r.flags;
  v.row = r.row;
  std::memcpy(v.payload, r.payload.data(), sizeof v.payload);
  return v;
}

bool StoreCells::LookupName(std::string_view name, int16_t range[4]) {
  cells::CellRange named;
  if (names_ == nullptr || !names_->LookupName(name, named)) return false;
  range[0] = named.first_column;
  range[1] = named.first_row;
  range[2] = named.last_column;
  range[3] = named.last_row;
  return true;
}

void StoreCells::ReturnToAddressForm() {
  // Unbinding comes first, while the old positions still name their cells; the new generation then
  // marks positions taken earlier as stale.
  if (evaluator_) evaluator_->UnbindCode();
  ++generation_;
}

bool StoreCells::Find(int column, int row, CellRecordView& record, StorePosition& position) {
  cells::ReadOnlySection quiet(store_.Memory());
  if (!store_.FindCell(column, row)) return false;
  record = ViewOf(store_.FoundRecord());
  auto p = store_.Found().Position();
  position = StorePosition{static_cast<uint16_t>(p.page), static_cast<uint16_t>(p.offset)};
  return true;
}

bool StoreCells::At(StorePosition p, CellRecordView& record) {
  if (!Valid(p)) return false;
  const uint8_t* bytes = store_.Memory().AccessPageForReading(p.page) + p.offset;
  record.flags = cells::ReadU16(bytes);
  record.row = cells::ReadI16(bytes + 2);
  std::memcpy(record.payload, bytes + 4, sizeof record.payload);
  return true;
}

bool StoreCells::AddressOf(StorePosition p, int& column, int& row) {
  if (!Valid(p)) return false;
  int32_t linear =
      cells::LinearIndex({static_cast<int16_t>(p.page), static_cast<int16_t>(p.offset)});
  const cells::ColumnIndex& index = store_.Index();
  // The key column whose span holds the record: the last entry at or before it.
  int lo = 0, hi = cells::kLastKey;
  while (lo < hi) {
    // Rounding up lets lo advance when hi is lo + 1. A column without records shares its start
    // with the next: with starts 0, 4, 4, 9, record 5 falls to key 2, not to the empty key 1.
    int mid = (lo + hi + 1) / 2;
    if (index.Linear(mid) <= linear)
      lo = mid;
    else
      hi = mid - 1;
  }
  // Below the last key the search has already ruled this out, so the test catches records past
  // that key's end and needs one more index entry after it.
  if (index.Linear(lo + 1) <= linear) return false;
  column = lo;
  row = store_.RecordAt({static_cast<int16_t>(p.page), static_cast<int16_t>(p.offset)}).row;
  return true;
}

void StoreCells::ReadText(const CellRecordView& view, StorePosition, std::string& out) {
  CellRecord r;
  r.flags = view.flags;
  r.row = view.row;
  for (int i = 0; i < 8; ++i) r.payload[i] = view.payload[i];
  cells::TextBuilder& builder = store_.Builder();
  cells::ValueStack& stack = builder.Stack();
  // The text is read into a temporary string of its own, only when it fits the area.
  int length = r.Word(0);
  // With no free level or too little room, out keeps what it had; otherwise the text is appended
  // and the stack returns to its former height.
  if (stack.Top() >= cells::ValueStack::kMaxLevel ||
      stack.FreeStart() + length > cells::ValueStack::kTextAreaSize)
    return;
  builder.PushEmptyText();
  store_.Texts().Read(r, builder);
  out.append(stack.TopText());
  stack.Pop();
}

void StoreCells::StoreResult(StorePosition position, const CellResult& v) {
  cells::StorePosition p{static_cast<int16_t>(position.page),
                         static_cast<int16_t>(position.offset)};
  if (!Valid(position)) return;
  uint8_t* bytes = store_.Memory().AccessPage(p.page) + p.offset;
  if (StoreNumberInPlace(bytes, v)) return;
  CellRecord r = CellRecord::Load(bytes);
  // NA and ERR change only the state; kind and payload stay, so chunks of a former text remain
  // owned by the record.
  if (v.type == CellResult::NA || v.type == CellResult::Err) {
    r.flags = cells::WithState(
        r.flags, v.type == CellResult::NA ? cells::ValueState::kNA : cells::ValueState::kErr);
    store_.WriteRecordAt(p, r);
    return;
  }
  // The chunks are reached through the payload, so they are released before it is overwritten.
  if (cells::CellTextStore::OwnsChunks(r)) store_.Texts().Release(r);
  uint16_t flags = cells::WithState(r.flags, cells::ValueState::kPlain);
  switch (v.type) {
    case CellResult::Integer:
    case CellResult::Long:
      r.flags = cells::WithKind(flags, cells::CellKind::kLong);
      r.payload.fill(0);
      r.SetLong(v.whole);
      store_.WriteRecordAt(p, r);
      return;
    case CellResult::Real:
      r.flags = cells::WithKind(flags, cells::CellKind::kNumber);
      r.SetNumber(v.real);
      store_.WriteRecordAt(p, r);
      return;
    default: {
      // A text goes through the store's own text storage at the found cell.
      r.flags = cells::WithKind(flags, cells::CellKind::kText);
      // The record becomes an empty text before StoreCellText runs, so its payload no longer
      // refers to released chunks; if the lookup below fails, the empty text remains.
      r.payload.fill(0);
      store_.WriteRecordAt(p, r);
      int column, row;
      if (!AddressOf(position, column, row) || !store_.FindCell(column, row)) return;
      store_.StoreCellText(v.text);
      return;
    }
  }
}

void StoreCells::StoreResultAt(int column, int row, const CellResult& v) {
  if (!store_.FindCell(column, row)) {
    // A cell without a record gets one here and is looked up again for its position; if either
    // step fails, the value is dropped.
    if (!store_.FillRange(0x4200, column, column, row, row)) return;
    if (!store_.FindCell(column, row)) return;
  }
  auto p = store_.Found().Position();
  StoreResult(StorePosition{static_cast<uint16_t>(p.page), static_cast<uint16_t>(p.offset)}, v);
}

bool StoreCells::FirstInColumn(int column, int first, int last, CellRecordView& record,
                               StorePosition& position) {
  if (column < 0 || column > cells::kLastKey || first < 1) return false;
  store_.PositionCursor(column, first);
  // NextInColumn depends on this and on the store's cursor, so only one walk can be under way at a
  // time.
  walk_first_ = first;
  return NextInColumn(column, last, record, position);
}

bool StoreCells::NextInColumn(int /*column*/, int last, CellRecordView& record,
                              StorePosition& position) {
  cells::ReadOnlySection quiet(store_.Memory());
  for (;;) {
    if (!store_.NextRecord()) return false;
    CellRecord r = store_.FoundRecord();
    // The walk relies on ascending rows: for rows 5 to 9, records at 3, 5, 8 and 12 give 5 and 8,
    // and 12 ends it.
    if (r.row > last) return false;
    auto p = store_.Found().Position();
    record = ViewOf(r);
    position = StorePosition{static_cast<uint16_t>(p.page), static_cast<uint16_t>(p.offset)};
    // A run that began above the first row is the caller's to count.
    if (r.row < walk_first_) continue;
    return true;
  }
}

}  // namespace sheetrun::formula
