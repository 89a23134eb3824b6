#pragma once
// The worksheet of a run as the file layers see it: the cell store read for saving, the entry
// layer's writes for loading (input permitted, a calculated cell taking the value as its
// override), the entry rules for DIF and import, the range names and global protection.
#include "cells/CellAddress.h"
#include "cells/CellStore.h"
#include "cells/TextBuilder.h"
#include "commands/RangeNames.h"
#include "entry/EntryCells.h"
#include "entry/ProtectionState.h"
#include "entry/StoreEntry.h"
#include "files/EntryTarget.h"
#include "files/WorksheetCells.h"

namespace sheetrun::files {

class StoreWorksheetCells : public WorksheetCells, public EntryTarget {
 public:
  StoreWorksheetCells(cells::CellStore& store, cells::TextBuilder& builder,
                      entry::EntryCells& entry_cells, entry::EntryStore& entry_store,
                      entry::ProtectionState& protection, commands::RangeNames* names)
      : store_(store),
        builder_(builder),
        entry_cells_(entry_cells),
        entry_store_(entry_store),
        protection_(protection),
        names_(names),
        addresses_(store, builder) {}

  int LastColumn() const override { return store_.LastColumn(); }
  int LastRow() const override { return store_.LastRow(); }

  std::vector<NamedBlock> RangeNames() override;
  void VisitCells(const CellBlock& block,
                  const std::function<void(const SaveCell&)>& visit) override;

  TargetCell Target(int column, int row) override;
  void EraseEntry(int column, int row) override;
  void MarkOverridden(int column, int row) override;
  bool StoreLoaded(int column, int row, const LoadValue& value, bool override_formula) override;
  int16_t GlobalProtection() const override { return protection_.GlobalProtection(); }
  void SetGlobalProtection(int16_t value) override { protection_.GlobalProtection() = value; }
  bool ParseAddress(std::string_view text, CellBlock& block) override;

  int StoreEntry(int column, int row, const LoadValue& value) override;

  static entry::EntryValue EntryValueOf(const LoadValue& value);

 private:
  cells::CellStore& store_;
  cells::TextBuilder& builder_;
  entry::EntryCells& entry_cells_;
  entry::EntryStore& entry_store_;
  entry::ProtectionState& protection_;
  commands::RangeNames* names_;
  cells::CellAddressReader addresses_;
};

}  // namespace sheetrun::files
