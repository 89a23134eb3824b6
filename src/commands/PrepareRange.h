#pragma once
// PrepareRange makes every cell of a range able to carry its own attributes: missing cells are
// created (unless missing cells are secured) as blank protected input cells that use the
// window's global format, and every inline-attribute cell is stored again through the entry
// path, which gives it an attribute entry of its own with its text and prefix kept.
#include "cells/CellTypes.h"
#include "entry/StoreEntry.h"

namespace sheetrun::commands {

struct PrepareResult {
  bool refused = false;  // a cell was left because it is secured
  bool failed = false;   // the store found no room
};

class RangePreparer {
 public:
  // The template of a created cell: kind 2, protected, blank, an input cell shown blank.
  static constexpr uint16_t kTemplateFlags = 0x0400 | 0x0800 | 0x1000;
  static constexpr uint16_t kTemplateAttributeFlags = 0x2000;
  static constexpr uint16_t kTemplateFormatA = 0x4200;

  explicit RangePreparer(entry::EntryStore& store) : store_(store) {}

  PrepareResult PrepareRange(const cells::CellRange& range, bool fill);

 private:
  entry::EntryStore& store_;
};

}  // namespace sheetrun::commands
