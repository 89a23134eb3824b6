#pragma once
// Range Protect and Range Unprotect. Protect sets the protected flag on every existing cell of the
// range; Unprotect first prepares the range (missing cells are created so that they can carry the
// flag, fixed labels get attribute entries of their own) and then clears the flag. Global
// protection is off while either works.
#include <functional>

#include "cells/CellTypes.h"
#include "commands/PrepareRange.h"
#include "entry/StoreEntry.h"

namespace sheetrun::commands {

enum class ProtectMode { kProtect, kUnprotect };

class RangeProtection {
 public:
  explicit RangeProtection(entry::EntryStore& store) : store_(store), preparer_(store) {}

  // The result tells whether a secured cell was left unchanged ("Secured cell").
  PrepareResult ProtectRange(ProtectMode mode, const cells::CellRange& range);

 private:
  entry::EntryStore& store_;
  RangePreparer preparer_;
};

}  // namespace sheetrun::commands
