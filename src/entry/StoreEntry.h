#pragma once
// StoreEntry: a value or text into a cell under the entry rules. The entry check and the kind
// rule decide first; a formula cell that receives a value is marked overridden (its formula
// stays); the change is noted for recalculation.
#include <functional>

#include "cells/ValueStack.h"
#include "entry/EntryCells.h"
#include "entry/EntryValue.h"
#include "entry/ProtectionState.h"

namespace sheetrun::entry {

enum class StoreOutcome { kStored, kSecured, kProtected, kNoRoom };

inline int MessageOf(StoreOutcome o) {
  return o == StoreOutcome::kSecured     ? kMsgSecuredCell
         : o == StoreOutcome::kProtected ? kMsgProtectedCell
                                         : 0;
}

class EntryStore {
 public:
  // Told of every stored cell (recalculation notes it).
  using ChangeNote = std::function<void(int column, int row)>;

  EntryStore(EntryCells& cells, ProtectionState& protection)
      : cells_(cells), protection_(protection) {}
  void SetChangeNote(ChangeNote note) { note_ = std::move(note); }

  StoreOutcome StoreEntry(int column, int row, const EntryValue& value);
  // The entry on top of the value stack, which is popped.
  StoreOutcome StoreEntry(int column, int row, cells::ValueStack& stack);

  // The top of the value stack as an entry value.
  static EntryValue FromLevel(const cells::ValueStack& stack);

  EntryCells& Cells() { return cells_; }
  ProtectionState& Protection() { return protection_; }

 private:
  EntryCells& cells_;
  ProtectionState& protection_;
  ChangeNote note_;
};

}  // namespace sheetrun::entry
