#pragma once
// Rows inserted or deleted: the file links' entries name their linked cells by row, so each entry
// follows its cell. An entry whose cell was deleted goes with it (a refresh would otherwise put
// the linked value into whatever cell took its row), and the entries after it move up, so that
// the table keeps no gap.
#include "cells/CellStore.h"
#include "cells/RowShift.h"
#include "cells/TextBuilder.h"

namespace sheetrun::files {

// The entries lie in rows 100 .. 99 + count of the link column; the new count.
int AdjustLinkRows(cells::CellStore& store, cells::TextBuilder& builder, int count,
                   const cells::RowShift& shift);

}  // namespace sheetrun::files
