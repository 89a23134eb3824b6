#pragma once
// A small program section with every kind of content, and in-memory files to write it to.
#include <memory>
#include <vector>

#include "program/CodecFile.h"
#include "program/CodecMemoryFile.h"
#include "program/MenuSection.h"
#include "program/ProgramCells.h"
#include "program/ProgramSection.h"
#include "program/ProgramSectionWriter.h"

namespace sheetrun::program::testing {

using Bytes = std::vector<uint8_t>;

struct MemoryStream {
  std::shared_ptr<Bytes> bytes = std::make_shared<Bytes>();
  CodecFile file{std::make_unique<CodecMemoryFile>(bytes)};
  MemoryStream() = default;
  explicit MemoryStream(const Bytes& b) { *bytes = b; }
};

inline std::vector<ProgramCell> SampleCells() {
  // Fixed labels (kind 3), a number cell with an attribute index (kind 0), a blank run, a
  // formula cell with its formula record, help records in key 257 that are never stored, and a
  // range name.
  return {
      {1, 1, 0x0600 | 0x0800, 0, "Budget 1992"},
      {1, 2, 0x0600 | 0x0020, 0, "Rent"},
      {1, 3, 0x0600, 0, ""},
      {2, 1, 0x0003, 0, ""},
      {2, 2, 0x8000, 0, ""},
      {2, 4, 0x0602 | 0x1000, 5, ""},
      {257, 1, 0x0600, 0, "help page"},
      {257, 2, 0x0600, 0, "help page 2"},
      {538, 2, 0x0608 | 0x4000, 0, "formula record"},
      {798, 1, 0x0600, 0, "TOTAL"},
  };
}

inline ProgramSection SampleSection() {
  ProgramSection s;
  s.start_screen[0] = "{3}  Household budget";
  s.start_screen[11] = "Press any key";
  s.start_screen[24] = "last line";
  s.strings.SetSlot(StringSlots::kFirstTitle, "Expenses");
  s.strings.SetSlot(StringSlots::kCurrency, "$");
  s.strings.SetSlot(StringSlots::kZeroLabel, "-");
  s.strings.SetSlot(StringSlots::kSkippedSlot, "never stored");
  s.state.SetWord(state_offset::kRecalcMode, -1);
  s.state.SetAvailability(7, 2);
  s.settings.SetHelpFileName("BUDGET.HLP");
  s.settings.MutableBytes()[400] = 0xAB;  // a byte nobody names travels as it is
  BuildProgramCells(SampleCells(), s.state, s.cells, s.texts);
  s.formulas.push_back({538, 2, {0x01, 0x01, 0x00, 0x02, 0x00}});
  return s;
}

inline MenuSection SampleMenus() {
  MenuSection m;
  m.items = {
      {1, 2, MenuItem::MakeText("Worksheet", ":2")},
      {2, 0, MenuItem::MakeText("Quit", "End the program")},
      {7, MenuItem::kUnavailable, ""},
      {1, 0, MenuItem::MakeText("Erase", "Clear all input cells")},
  };
  m.start = {1, 1, 4, 5};  // menu 1: items 1-3, menu 2: item 4
  return m;
}

}  // namespace sheetrun::program::testing
