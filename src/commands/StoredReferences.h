#pragma once
// Every cell or range address a part of the run keeps (remembered command ranges, data table
// input cells, graph ranges, print ranges, macro frames and {ONERROR} cells) is registered here,
// so that inserting and deleting rows adjusts all of them in one walk. A part registers what it
// keeps when it is built and holds the registration for as long as it keeps the address; the
// registration ends with it.
//
// The rule for a kept range is the one of RowShift: a range that ends directly above inserted
// rows grows over them; one whose rows are all deleted vanishes, and the part decides what that
// means for it (by default the address is cleared: all four words 0, "not set"). A part that
// keeps many addresses in a table of its own (the file links) registers the table, and adjusts
// its entries itself by the same rule.
//
// Range names and the formulas' code are adjusted by the insert and delete commands themselves.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "cells/CellTypes.h"
#include "cells/RowShift.h"

namespace sheetrun::commands {

class StoredReferences {
 public:
  // How one kept address is read and written back; a single cell is a range of one cell.
  struct Access {
    std::function<cells::CellRange()> read;
    std::function<void(const cells::CellRange&)> write;
    // Every row of the address was deleted. Unset: the address is written back cleared.
    std::function<void()> vanished;
  };
  using TableAdjust = std::function<void(const cells::RowShift& shift)>;

  // Ends the registration when it goes; movable, not copyable.
  class Registration {
   public:
    Registration() = default;
    Registration(Registration&&) noexcept = default;
    Registration& operator=(Registration&&) noexcept = default;
    ~Registration() = default;
    bool Active() const { return token_ != nullptr; }

   private:
    friend class StoredReferences;
    explicit Registration(std::shared_ptr<int> token) : token_(std::move(token)) {}
    std::shared_ptr<int> token_;
  };

  // A range the caller keeps in a field of its own: adjusted in place.
  [[nodiscard]] Registration Add(cells::CellRange& range);
  // A cell the caller keeps: adjusted in place as a range of one cell.
  [[nodiscard]] Registration Add(cells::CellRef& cell);
  // An address kept elsewhere (words of the state image, say): read and written through `access`.
  [[nodiscard]] Registration Add(Access access);
  // A table of addresses that adjusts its own entries.
  [[nodiscard]] Registration AddTable(TableAdjust adjust);

  // Rows inserted or deleted: every registered address and table, in the order of registration.
  // An address that is not set (a first column or first row of 0) is left alone.
  void AdjustRows(const cells::RowShift& shift);

  // Each registered address in the order of registration, read, handed to `adjust` and written
  // back when `adjust` changed it (tables are not visited). Registrations that ended are dropped.
  void Adjust(const std::function<void(cells::CellRange& range)>& adjust);
  int Count();

 private:
  struct Entry {
    std::weak_ptr<int> alive;
    Access access;
    TableAdjust table;
  };
  Registration Keep(Entry entry);
  void Prune();

  std::vector<Entry> entries_;
};

}  // namespace sheetrun::commands
