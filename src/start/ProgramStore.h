#pragma once
// Between the cell skeleton of a program section and the cell store: loading the records, their
// attribute sets and their texts into the store, and taking them out again for saving.
#include <vector>

#include "cells/CellStore.h"
#include "program/ProgramCells.h"
#include "program/ProgramSection.h"

namespace sheetrun::start {

// The stored ColumnIndex and attribute table become the store's; pages up to the stored end are
// allocated; every stored record gets its flags and row (its payload is empty); the texts go into
// their records. False when the store could not get the memory (it has reported it).
bool LoadCellsIntoStore(cells::CellStore& store, const program::StateImage& state,
                        const std::vector<program::StoredCellHead>& heads,
                        const std::vector<program::StoredCellText>& texts);

// Every record of the store in sequence order, with the texts that a program section keeps.
std::vector<program::ProgramCell> TakeCellsFromStore(cells::CellStore& store);

// The store's attribute table into the state image (the ColumnIndex is written by the saver).
void StoreAttributesToState(const cells::CellStore& store, program::StateImage& state);

}  // namespace sheetrun::start
