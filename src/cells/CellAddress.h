#pragma once
// Reading cell addresses ("A1", "$A$1") and locations ("A1..B5", "A1.B5", or a range name) from
// the current temporary string.
#include <cstddef>
#include <string_view>

#include "cells/CellTypes.h"

namespace sheetrun::cells {

class CellStore;
class TextBuilder;

// The range names fill this in; until then no name is known.
class RangeNameLookup {
 public:
  virtual ~RangeNameLookup() = default;
  // The name's range, or false when there is no such name.
  virtual bool LookupName(std::string_view name, CellRange& range) = 0;
};

enum class AddressCheck { kWorksheet, kAnything };

class CellAddressReader {
 public:
  CellAddressReader(CellStore& store, TextBuilder& builder) : store_(store), builder_(builder) {}
  void SetNameLookup(RangeNameLookup* names) { names_ = names; }

  // Reads one address from text at pos (advancing it). "$" is skipped, letters build the column
  // (A = 1 .. IV = 256; reading stops past 260), digits the row (reading stops once it passes
  // 3200). kWorksheet accepts columns 1..LastColumn and rows 1..LastRow, kAnything every
  // address with letters and digits. A refused address sets StoreErrorCode 10.
  bool ParseCellAddress(std::string_view text, size_t& pos, CellRef& cell,
                        AddressCheck check = AddressCheck::kWorksheet);
  // The same on the whole current temporary string.
  bool ParseCellAddress(CellRef& cell, AddressCheck check = AddressCheck::kWorksheet);

  // Reads a location from the current temporary string into the current CellRange (normalised)
  // and FirstCorner. With report, a failure raises store error 10 (" -- Invalid Coordinate").
  bool ParseLocation(bool report);
  CellRef FirstCorner() const { return first_corner_; }
  // Set when the last ParseLocation failed.
  bool LocationError() const { return location_error_; }

 private:
  // Letters and digits read (shape), whatever their values.
  bool ReadAddress(std::string_view text, size_t& pos, int& column, int& row) const;
  bool Accepts(int column, int row, AddressCheck check) const;
  bool Fail(bool report);

  CellStore& store_;
  TextBuilder& builder_;
  RangeNameLookup* names_ = nullptr;
  CellRef first_corner_;
  bool location_error_ = false;
};

}  // namespace sheetrun::cells
