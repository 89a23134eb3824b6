/*
 * Turns typed text into cell coordinates in two stages: ReadAddress checks only the shape and
 * builds the numbers, then Accepts holds them against the store's limits. The public readers share
 * both stages and differ in what they demand of the rest of the text. ParseLocation tries
 * addresses first, asks the name lookup only when the text is not wholly an address, and leaves
 * its result in the store's current range.
 */
#include "cells/CellAddress.h"

#include <string>

#include "cells/CellStore.h"
#include "cells/TextBuilder.h"

namespace sheetrun::cells {

namespace {
bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
// Expects a letter already passed by IsLetter; lowercase codes lie above the uppercase ones, so
// one comparison tells the cases apart.
int LetterValue(char c) {
  return (c >= 'a' ? c - 'a' : c - 'A') + 1;
}
}  // namespace

bool CellAddressReader::ReadAddress(std::string_view text, size_t& pos, int& column,
                                    int& row) const {
  column = 0;
  row = 0;
  bool letters = false;
  bool digits = false;
  while (pos < text.size() && text[pos] == '$') ++pos;
  while (pos < text.size() && IsLetter(text[pos])) {
    // Tested before a letter is added, so the largest column is 260 * 26 + 26 = 6786, which fits
    // the int16_t of a CellRef. IV gives 9 * 26 + 22 = 256.
    if (column > 260) break;
    column = column * 26 + LetterValue(text[pos]);
    letters = true;
    ++pos;
  }
  while (pos < text.size() && text[pos] == '$') ++pos;
  while (pos < text.size() && IsDigit(text[pos])) {
    // By the same order a row can reach 3200 * 10 + 9 = 32009, still within int16_t; further
    // digits stay unread at pos.
    if (row > 3200) break;
    row = row * 10 + (text[pos] - '0');
    digits = true;
    ++pos;
  }
  return letters && digits;
}

bool CellAddressReader::Accepts(int column, int row, AddressCheck check) const {
  if (check == AddressCheck::kAnything) return true;
  return column >= 1 && column <= store_.LastColumn() && row >= 1 && row <= store_.LastRow();
}

bool CellAddressReader::ParseCellAddress(std::string_view text, size_t& pos, CellRef& cell,
                                         AddressCheck check) {
  int column = 0;
  int row = 0;
  const bool shaped = ReadAddress(text, pos, column, row);
  if (!shaped || !Accepts(column, row, check)) {
    store_.SetStoreErrorCode(StoreError::kInvalidCoordinate);
    return false;
  }
  cell = {static_cast<int16_t>(column), static_cast<int16_t>(row)};
  return true;
}

bool CellAddressReader::ParseCellAddress(CellRef& cell, AddressCheck check) {
  const std::string text(builder_.TopText());
  size_t pos = 0;
  if (!ParseCellAddress(text, pos, cell, check)) return false;
  // The cell is already filled in when leftover characters make the call fail.
  if (pos == text.size()) return true;
  store_.SetStoreErrorCode(StoreError::kInvalidCoordinate);
  return false;
}

bool CellAddressReader::Fail(bool report) {
  location_error_ = true;
  if (report) store_.ReportStoreError(StoreError::kInvalidCoordinate);
  return false;
}

bool CellAddressReader::ParseLocation(bool report) {
  location_error_ = false;
  // A copy: the error report appends to the same temporary string.
  const std::string text(builder_.TopText());
  size_t pos = 0;
  int c1 = 0;
  int r1 = 0;
  int c2 = 0;
  int r2 = 0;
  bool shaped = ReadAddress(text, pos, c1, r1);
  if (shaped && pos < text.size() && text[pos] == '.') {
    while (pos < text.size() && text[pos] == '.') ++pos;
    shaped = ReadAddress(text, pos, c2, r2);
  } else {
    c2 = c1;
    r2 = r1;
  }
  // A text shaped like an address is not tried as a name, even when its coordinates are refused.
  if (shaped && pos == text.size()) {
    if (!Accepts(c1, r1, AddressCheck::kWorksheet) || !Accepts(c2, r2, AddressCheck::kWorksheet)) {
      store_.SetStoreErrorCode(StoreError::kInvalidCoordinate);
      return Fail(report);
    }
    // Keeps the corner as typed: B5..A1 gives (2, 5) here, while the range is normalised.
    first_corner_ = {static_cast<int16_t>(c1), static_cast<int16_t>(r1)};
    store_.CurrentRange() = NormalizeRange({static_cast<int16_t>(c1), static_cast<int16_t>(r1),
                                            static_cast<int16_t>(c2), static_cast<int16_t>(r2)});
    return true;
  }
  CellRange named;
  if (names_ != nullptr && !text.empty() && names_->LookupName(text, named)) {
    store_.CurrentRange() = NormalizeRange(named);
    first_corner_ = {store_.CurrentRange().first_column, store_.CurrentRange().first_row};
    return true;
  }
  return Fail(report);
}

}  // namespace sheetrun::cells
