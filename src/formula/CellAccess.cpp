/*
 * Turns text into cell coordinates. ParseLocation splits at the first dot, hands each side to
 * ParseCellAddress with the sheet's current limits, and leaves the text to LookupName when either
 * side is no address. ParseCellAddress writes its outputs only on success.
 */
#include "formula/CellAccess.h"

#include <bit>

namespace sheetrun::formula {

bool ParseCellAddress(std::string_view t, int last_column, int last_row, int& column, int& row) {
  size_t i = 0;
  if (i < t.size() && t[i] == '$') ++i;
  int col = 0, letters = 0;
  while (i < t.size() && ((t[i] >= 'A' && t[i] <= 'Z') || (t[i] >= 'a' && t[i] <= 'z'))) {
    // Clearing bit 0x20 folds lower case to upper; the letters then count in base 26 from A = 1,
    // so "AB" gives 1 * 26 + 2 = 28.
    char c = static_cast<char>(t[i] & ~0x20);
    col = col * 26 + (c - 'A' + 1);
    if (++letters > 2) return false;
    ++i;
  }
  if (letters == 0) return false;
  if (i < t.size() && t[i] == '$') ++i;
  int r = 0, digits = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
    // Tested before the multiply, so r never exceeds 3200 * 10 + 9 = 32009, however many digits
    // follow.
    if (r > 3200) return false;
    r = r * 10 + (t[i] - '0');
    ++digits;
    ++i;
  }
  if (digits == 0 || i != t.size()) return false;
  if (col < 1 || col > last_column || r < 1 || r > last_row) return false;
  column = col;
  row = r;
  return true;
}

bool CellAccess::ParseLocation(std::string_view text, int16_t range[4]) {
  size_t dot = text.find('.');
  int c1, r1, c2, r2;
  if (dot == std::string_view::npos) {
    if (ParseCellAddress(text, LastColumn(), LastRow(), c1, r1)) {
      range[0] = range[2] = static_cast<int16_t>(c1);
      range[1] = range[3] = static_cast<int16_t>(r1);
      return true;
    }
    return LookupName(text, range);
  }
  size_t after = dot;
  while (after < text.size() && text[after] == '.') ++after;
  if (ParseCellAddress(text.substr(0, dot), LastColumn(), LastRow(), c1, r1) &&
      ParseCellAddress(text.substr(after), LastColumn(), LastRow(), c2, r2)) {
    // The corners may come in either order: B5..A2 gives 1, 2, 2, 5.
    range[0] = static_cast<int16_t>(c1 < c2 ? c1 : c2);
    range[2] = static_cast<int16_t>(c1 < c2 ? c2 : c1);
    range[1] = static_cast<int16_t>(r1 < r2 ? r1 : r2);
    range[3] = static_cast<int16_t>(r1 < r2 ? r2 : r1);
    return true;
  }
  return LookupName(text, range);
}

}  // namespace sheetrun::formula
