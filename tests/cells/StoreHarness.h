/*
 * Gives the cell tests a ready store whose contents they can set up and read back directly.
 * AppendColumn writes records straight into the sequence and sets the column index itself, without
 * the store's fill and delete calls; Dump and Text read back what a test left there. Number and
 * BlankRun make the records to append. RecordingReporter answers the store's error calls and keeps
 * their numbers and texts for the test to compare.
 */
#pragma once
// A cell store over in-memory hosts, with a reporter that records what the store reported.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cells/CellStore.h"
#include "cells/TextBuilder.h"
#include "cells/ValueStack.h"
#include "host/EmulatedExpandedMemory.h"
#include "host/memory/MemoryClock.h"
#include "host/memory/MemoryFileSystem.h"

namespace sheetrun::cells::testing {

class RecordingReporter : public StoreErrorReporter {
 public:
  // The view points into the static table and so stays valid after the call; an unlisted number
  // gives an empty view.
  std::string_view ErrorText(int err_no) const override {
    static const std::map<int, std::string> kTexts = {
        {1, "All VM buffers are locked"},
        {2, "All EMS buffers are locked"},
        {4, "Unexpected EMM error"},
        {5, "Out of memory"},
        {6, "Segment Table full"},
        {7, "Name Table corrupt"},
        {8, "Name Table full"},
        {9, "Attribute Table overflow"},
        {10, " -- Invalid Coordinate"},
        {21, "Not enough buffers for virtual memory"},
        {30, "Disk error"},
        {31, "Unexpected error"},
    };
    auto it = kTexts.find(err_no);
    return it == kTexts.end() ? std::string_view() : std::string_view(it->second);
  }
  void ShowStoreError(int err_no, std::string_view text) override {
    shown.push_back(err_no);
    last_text = std::string(text);
  }
  RescueAnswer RescueOutOfMemory() override {
    ++rescues;
    return rescue ? rescue() : RescueAnswer::kSaved;
  }
  void EndAfterStoreError(int err_no, std::string_view text) override {
    ended.push_back(err_no);
    last_text = std::string(text);
  }

  // One round of the rescue as a test plays it; unset, every round saves.
  std::function<RescueAnswer()> rescue;
  std::vector<int> shown;
  std::vector<int> ended;
  int rescues = 0;
  std::string last_text;
};

struct StoreHarness {
  explicit StoreHarness(VmBudget budget = {}, int ems_pages = 256, std::string vm_path = "")
      : ems(ems_pages), store(files, ems, reporter, builder, budget) {
    store.StoreInit(vm_path);
  }

  // Appends records of one key column at the end of the sequence, as the program file's loader
  // does (the column must come after every column already filled).
  void AppendColumn(int column, const std::vector<CellRecord>& records) {
    ColumnIndex& index = store.Index();
    int32_t at = index.End();
    store.EnsureCellPages(PositionOf(at + static_cast<int32_t>(records.size())).page);
    // Empty columns between the last one filled and this one already start here, because the call
    // before set all later entries to its end.
    index.SetLinear(column, at);
    for (const CellRecord& r : records) store.WriteRecordAt(PositionOf(at++), r);
    // A column ends where the next one starts, so all later columns move to the new end, which
    // also keeps them empty. Two records put in column 1 of an empty store leave entry 1 at 0 and
    // the entries from 2 on at 2.
    for (int k = column + 1; k < kColumnIndexEntries; ++k) index.SetLinear(k, at);
  }

  // Every record of the sequence, by column.
  std::map<int, std::vector<CellRecord>> Dump() {
    std::map<int, std::vector<CellRecord>> out;
    for (int column = 0; column <= kLastKey; ++column) {
      const int32_t start = store.Index().Linear(column);
      const int32_t end = store.Index().Linear(column + 1);
      // Only a column with records gets an entry in the map.
      for (int32_t i = start; i < end; ++i) out[column].push_back(store.RecordAt(PositionOf(i)));
    }
    return out;
  }

  std::string Text() {
    builder.PushEmptyText();
    store.ReadCellText();
    std::string text(builder.TopText());
    builder.Pop();
    return text;
  }

  // The order matters: members are built from top to bottom, and the store, which is given the
  // files, memory, reporter and builder, comes last and is destroyed first.
  host::MemoryClock clock;
  host::MemoryFileSystem files{clock};
  host::EmulatedExpandedMemory ems;
  RecordingReporter reporter;
  ValueStack stack;
  TextBuilder builder{stack};
  CellStore store;
};

inline CellRecord Number(int row, double value, uint16_t flags = 0) {
  CellRecord r;
  r.flags = WithKind(flags, CellKind::kNumber);
  r.row = static_cast<int16_t>(row);
  r.SetNumber(value);
  return r;
}

inline CellRecord BlankRun(int row, int count, uint8_t attributes = 0) {
  CellRecord r;
  r.flags =
      static_cast<uint16_t>(WithState(WithKind(0, CellKind::kInlineText), ValueState::kBlank) |
                            cell_flags::kProtected | attributes);
  r.row = static_cast<int16_t>(row);
  // A run covers the rows from row to row + count - 1; with a count of 1 the record stays a single
  // cell, without run bit or count.
  if (count > 1) {
    r.flags |= cell_flags::kInlineRun;
    r.SetRunCount(static_cast<uint16_t>(count));
  }
  return r;
}

}  // namespace sheetrun::cells::testing
