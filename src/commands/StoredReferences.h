#pragma once
// Every cell or range address a part of the run keeps (remembered command ranges, data table
// input cells, graph ranges, print ranges, macro frames and {ONERROR} cells) is registered here,
// so that inserting and deleting rows and columns adjusts all of them in one walk. A part
// registers what it keeps when it is built and holds the registration for as long as it keeps
// the address; the registration ends with it.
//
// Range names are records of the cell store and move with the store's own records; they are not
// registered here.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "cells/CellTypes.h"

namespace sheetrun::commands {

class StoredReferences {
 public:
  // How one kept address is read and written back; a single cell is a range of one cell.
  struct Access {
    std::function<cells::CellRange()> read;
    std::function<void(const cells::CellRange&)> write;
  };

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

  // Insert and delete: each registered address in the order of registration, read, handed to
  // `adjust` and written back when `adjust` changed it. Registrations that ended are dropped.
  void Adjust(const std::function<void(cells::CellRange& range)>& adjust);
  int Count();

 private:
  struct Entry {
    std::weak_ptr<int> alive;
    Access access;
  };
  void Prune();

  std::vector<Entry> entries_;
};

}  // namespace sheetrun::commands
