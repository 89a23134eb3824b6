/*
 * Writes workload W1 to a stream as one flat OpenDocument XML document. The helpers of W1Source.h
 * supply the addresses and input values, so each formula names the same cells as its counterpart
 * there. Cells carry no address of their own: their place follows from the order of the elements,
 * so a table row runs across the blocks, five cells from each.
 */
#pragma once
// Workload W1 as a flat OpenDocument spreadsheet, the same cells with the same formulas, so that
// another spreadsheet program can be timed on the very sheet the benchmarks run.
#include <ostream>
#include <string>

#include "W1Source.h"

namespace sheetrun::bench {

inline void WriteW1Fods(std::ostream& out, int rows) {
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
         "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
         "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\" "
         "office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\">\n"
         "<office:body><office:spreadsheet><table:table table:name=\"W1\">\n";
  const auto ref = [](int row, int part) { return "[." + W1Cell(row, part) + "]"; };
  const int height = std::min(rows, kW1BlockRows);
  for (int r = 1; r <= height; ++r) {
    out << "<table:table-row>";
    for (int block = 0; block < W1Blocks(rows); ++block) {
      const int row = block * kW1BlockRows + r;
      // Blocks further right hold only later rows: of 10,000 rows, table row 2001 ends after block
      // 0, as block 1 would need row 10,001.
      if (row > rows) break;
      out << "<table:table-cell office:value-type=\"float\" office:value=\"" << W1Input(row)
          << "\"/>";
      const auto formula = [&out](const std::string& text) {
        out << "<table:table-cell table:formula=\"of:=" << text << "\"/>";
      };
      formula(ref(row, 0) + "*1.07+3");
      formula("IF(" + ref(row, 1) + "&gt;50;" + ref(row, 1) + "-50;0)");
      // Row 8001 carries the chain into the next block: I1 is H1+D8000.
      formula(ref(row, 2) + (row > 1 ? "+" + ref(row - 1, 3) : std::string()));
      formula("ROUND(" + ref(row, 3) + "/7;2)");
    }
    out << "</table:table-row>\n";
  }
  out << "</table:table></office:spreadsheet></office:body></office:document>\n";
}

}  // namespace sheetrun::bench
