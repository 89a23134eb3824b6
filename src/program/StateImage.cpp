/*
 * Builds a new application's worksheet state by writing the non-zero words over the constructor's
 * zero fill. Everything not written here stays 0, which gives automatic recalculation and, as
 * availability values below 2 mean available, a full menu.
 */
#include "program/StateImage.h"

namespace sheetrun::program {

namespace st = state_offset;

StateImage StateImage::Delivered() {
  StateImage s;
  s.SetWord(st::kDefaultLabelPrefix, '\'');
  s.SetWord(st::kGlobalColumnWidth, 9);
  s.SetWord(st::kGlobalFormat, 0x71);  // general format
  s.SetWord(st::kIterationCount, 1);
  s.SetWord(st::kLastRow, 8192);
  s.SetWord(st::kLastColumn, 256);
  // The last index in use, so the 0 of the fill would claim one entry.
  s.SetWord(st::kAttributeLast, -1);
  s.SetWord(st::kPrintSettings + 8, 2);  // bottom margin
  s.SetWord(st::kPrintSettings + 10, 2);
  s.SetWord(st::kPrintSettings + 12, 66);  // page length
  s.SetWord(st::kPrintSettings + 14, 4);   // left margin
  s.SetWord(st::kPrintSettings + 16, 76);  // right margin
  s.SetWord(st::kPrintSettings + 18, 2);   // top margin
  s.SetWord(st::kPrintSettings + 24, 66);
  s.SetWord(st::kPrintSettings + 28, 4);
  s.SetWord(st::kPrintSettings + 38, 76);
  s.SetWord(st::kPrintSettings + 42, 2);
  return s;
}

}  // namespace sheetrun::program
