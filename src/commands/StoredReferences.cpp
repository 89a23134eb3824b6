#include "commands/StoredReferences.h"

#include <algorithm>

namespace sheetrun::commands {

StoredReferences::Registration StoredReferences::Add(cells::CellRange& range) {
  return Add(Access{[&range] { return range; },
                    [&range](const cells::CellRange& changed) { range = changed; }});
}

StoredReferences::Registration StoredReferences::Add(cells::CellRef& cell) {
  return Add(Access{[&cell] {
                      return cells::CellRange{cell.column, cell.row, cell.column, cell.row};
                    },
                    [&cell](const cells::CellRange& changed) {
                      cell.column = changed.first_column;
                      cell.row = changed.first_row;
                    }});
}

StoredReferences::Registration StoredReferences::Add(Access access) {
  Prune();
  auto token = std::make_shared<int>(0);
  entries_.push_back(Entry{token, std::move(access)});
  return Registration(std::move(token));
}

void StoredReferences::Prune() {
  std::erase_if(entries_, [](const Entry& entry) { return entry.alive.expired(); });
}

void StoredReferences::Adjust(const std::function<void(cells::CellRange& range)>& adjust) {
  Prune();
  for (Entry& entry : entries_) {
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
