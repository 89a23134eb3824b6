/*
 * Keeps a list of callbacks that read and write addresses held by other parts, and runs them when
 * rows move or a caller supplies its own adjustment. An entry holds a weak pointer to a token that
 * the returned Registration owns, so dropping the registration expires the entry, and the next
 * call that prunes removes it. The callbacks made for a range or cell capture it by reference, so
 * that object must stay in place while its registration lives.
 */
#include "commands/StoredReferences.h"

#include <algorithm>
#include <utility>

namespace sheetrun::commands {

StoredReferences::Registration StoredReferences::Add(cells::CellRange& range) {
  return Add(Access{[&range] { return range; },
                    [&range](const cells::CellRange& changed) { range = changed; }, nullptr});
}

StoredReferences::Registration StoredReferences::Add(cells::CellRef& cell) {
  return Add(Access{[&cell] {
                      return cells::CellRange{cell.column, cell.row, cell.column, cell.row};
                    },
                    [&cell](const cells::CellRange& changed) {
                      cell.column = changed.first_column;
                      cell.row = changed.first_row;
                    },
                    nullptr});
}

StoredReferences::Registration StoredReferences::Add(Access access) {
  return Keep(Entry{{}, std::move(access), nullptr});
}

StoredReferences::Registration StoredReferences::AddTable(TableAdjust adjust) {
  return Keep(Entry{{}, Access{}, std::move(adjust)});
}

StoredReferences::Registration StoredReferences::Keep(Entry entry) {
  Prune();
  auto token = std::make_shared<int>(0);
  entry.alive = token;
  entries_.push_back(std::move(entry));
  return Registration(std::move(token));
}

void StoredReferences::Prune() {
  std::erase_if(entries_, [](const Entry& entry) { return entry.alive.expired(); });
}

void StoredReferences::AdjustRows(const cells::RowShift& shift) {
  Prune();
  // A part may end a registration while it hears of the change: the walk goes over a copy.
  const std::vector<Entry> entries = entries_;
  for (const Entry& entry : entries) {
    // The copied entries still share the weak pointers, so one whose registration ended earlier in
    // this walk is skipped before its callbacks run.
    if (entry.alive.expired()) continue;
    if (entry.table) {
      entry.table(shift);
      continue;
    }
    const cells::CellRange before = entry.access.read();
    if (before.first_column <= 0 || before.first_row <= 0) continue;
    cells::CellRange range = before;
    const bool reversed = range.first_row > range.last_row;
    // Rows kept as 9 to 4 are adjusted as 4 to 9, then swapped back, so the stored direction
    // survives.
    if (reversed) std::swap(range.first_row, range.last_row);
    if (shift.Adjust(range.first_row, range.last_row)) {
      if (entry.access.vanished) {
        entry.access.vanished();
      } else {
        entry.access.write(cells::CellRange{});
      }
      continue;
    }
    if (reversed) std::swap(range.first_row, range.last_row);
    if (!(range == before)) entry.access.write(range);
  }
}

void StoredReferences::Adjust(const std::function<void(cells::CellRange& range)>& adjust) {
  Prune();
  // This walk is over the live list, so `adjust` and the write callbacks must not add
  // registrations. Unlike AdjustRows, it also passes on addresses that are not set.
  for (Entry& entry : entries_) {
    if (entry.table) continue;
    cells::CellRange range = entry.access.read();
    const cells::CellRange before = range;
    adjust(range);
    if (!(range == before)) entry.access.write(range);
  }
}

int StoredReferences::Count() {
  Prune();
  return static_cast<int>(entries_.size());
}

}  // namespace sheetrun::commands
