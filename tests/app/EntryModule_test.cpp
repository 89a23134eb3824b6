// Cell entry over the real pieces of a run: the cell store, the worksheet display, the line
// editor and prompts, the formula engine and recalculation.
#include "app/EntryModule.h"

#include <gtest/gtest.h>

#include "cells/StoreHarness.h"
#include "formula/StoreCells.h"
#include "screen/InteractionFixture.h"
#include "screen/StoreDisplayCells.h"

namespace sheetrun::app {
namespace {

namespace bios = host::bios;

struct NoMenus : screen::MenuSource {
  int MenuCount() const override { return 0; }
  int FirstItem(int) const override { return 0; }
  int EndItem(int) const override { return 0; }
  uint8_t ItemCode(int) const override { return 0; }
  uint8_t Submenu(int) const override { return 0; }
  std::string_view ItemName(int) const override { return {}; }
  std::string_view ItemDescription(int) const override { return {}; }
};

class EntryModuleTest : public screen::testing::InteractionFixture {
 protected:
  EntryModuleTest() {
    store.StoreInit("");
    display.RedrawScreen();
  }

  // A fixed label (kind 3) and an unprotected input cell (kind 2, blank, input field).
  void Form() {
    store.SetInlineAttributes(1, 1, 0);
    ASSERT_TRUE(store.FindCell(1, 1));
    cells::CellRecord rec = store.FoundRecord();
    rec.flags = static_cast<uint16_t>(rec.flags & ~cells::cell_flags::kValueStateMask);
    store.WriteRecordAt(store.Found().Position(), rec);
    store.StoreCellText("Price");
    const int input = store.FindOrAddAttributes(0x2000, 0x4200, 0);
    for (int c = 2; c <= 3; ++c) {
      store.FillRange(static_cast<uint16_t>(0x0400 | 0x1000 | input), c, c, 1, 1);
    }
    data.protection.GlobalProtection() = 1;
    display.RedrawScreen();
  }
  // Types the text and the key that ends it, as the READY loop would hand them over.
  void Enter(const std::string& text, uint16_t end_key) {
    TypeText(text.substr(1));
    Type({end_key});
    data.TypeIntoCell(static_cast<uint8_t>(text[0]));
    // A pointer key that ended the entry was handed back: it comes next.
    if (keys.repeat_count > 0) data.PointerKey(keys.GetKey());
  }
  double Number(int c, int r) {
    EXPECT_TRUE(store.FindCell(c, r));
    const cells::CellRecord rec = store.FoundRecord();
    return cells::KindOf(rec.flags) == cells::CellKind::kLong ? rec.Long() : rec.Number();
  }

  host::MemoryClock clock;
  host::MemoryFileSystem files{clock};
  host::EmulatedExpandedMemory ems{64};
  cells::testing::RecordingReporter reporter;
  cells::CellStore store{files, ems, reporter, builder};
  cells::CellAddressReader addresses{store, builder};
  screen::StoreDisplayCells display_cells{store, addresses, builder};
  screen::DisplayInputWords inputs;
  screen::FormatSettings format_settings;
  screen::WorksheetDisplay display{video,         builder, services,
                                   display_cells, inputs,  format_settings};
  formula::StoreCells cell_access{store};
  formula::CodeArea code;
  formula::Evaluator evaluator{stack, cell_access, code};
  formula::Compiler compiler{cell_access, formula::ReaderSettings{}};
  formula::TextEvaluator text_evaluator{evaluator, compiler};
  formula::Recalculation recalculation{evaluator, code, cell_access};
  screen::PlainPromptPanel panel;
  screen::PromptArea area{video, builder, panel};
  screen::LineEditor editor{keys, video, builder, bell, panel, area};
  screen::Prompts prompts{editor, area, keys, video, builder, bell, panel};
  screen::MessageDisplay messages_shown{keys, video, services, builder, bell, panel};
  NoMenus menu_source;
  screen::Menus menus{keys, video, services, builder, bell, panel, menu_source};
  EntryModule data{EntryParts{store, builder, addresses, keys, video, bell, display, editor,
                              prompts, area, messages_shown, menus, text_evaluator, recalculation,
                              format_settings}};
};

TEST_F(EntryModuleTest, TheFormAcceptsItsInputCellsAndRefusesItsLabels) {
  Form();
  display.windows.pointer = {2, 1};
  Enter("12", bios::Extended(bios::kScanDown));
  EXPECT_EQ(Number(2, 1), 12);
  EXPECT_EQ(display.windows.pointer, (screen::CellPosition{2, 2}));  // Down was carried out
  EXPECT_NE(Row(5).find("12"), std::string::npos);
  EXPECT_EQ(stack.Top(), 0);

  // A typed formula stores its value.
  display.windows.pointer = {3, 1};
  Enter("+B1*2", bios::kEnter);
  EXPECT_EQ(Number(3, 1), 24);
  ASSERT_TRUE(store.FindCell(3, 1));
  EXPECT_FALSE(store.Found().flags & cells::cell_flags::kFormula);

  // The fixed label and a missing cell are protected.
  display.windows.pointer = {1, 1};
  Type({bios::kEnter});
  EXPECT_FALSE(data.TypeIntoCell('x'));
  EXPECT_EQ(Row(1), "Protected cell");
  display.windows.pointer = {5, 5};
  Type({bios::kEnter});
  EXPECT_FALSE(data.TypeIntoCell('1'));
  EXPECT_FALSE(store.FindCell(5, 5));
  EXPECT_EQ(stack.Top(), 0);
}

TEST_F(EntryModuleTest, PointerKeysMoveThePointerOnTheScreen) {
  display.windows.pointer = {1, 1};
  EXPECT_TRUE(data.PointerKey(screen::key::kRight));
  EXPECT_EQ(display.windows.pointer, (screen::CellPosition{2, 1}));
  EXPECT_FALSE(data.PointerKey('a'));
  EXPECT_TRUE(data.PointerKey(screen::key::kPgDn));
  EXPECT_EQ(display.windows.pointer.row, 21);
  EXPECT_EQ(display.windows.Current().first_row, 21);
  EXPECT_EQ(Row(5).substr(0, 2), "21");
}

TEST_F(EntryModuleTest, RangeInputRunsThroughTheInputCells) {
  Form();
  display.windows.pointer = {4, 4};
  TypeText("a1.c1\r");
  data.RangeInput();
  ASSERT_TRUE(data.input.Active());
  // A1 is the fixed label: one Right was fed, and it takes the pointer to B1.
  data.PointerKey(keys.GetKey());
  EXPECT_EQ(display.windows.pointer, (screen::CellPosition{2, 1}));
  data.PointerKey(screen::key::kRight);
  EXPECT_EQ(display.windows.pointer, (screen::CellPosition{3, 1}));
  data.PointerKey(screen::key::kRight);
  EXPECT_EQ(display.windows.pointer, (screen::CellPosition{2, 1}));
  data.LeaveInputMode(true);
  EXPECT_EQ(display.windows.pointer, (screen::CellPosition{4, 4}));
}

}  // namespace
}  // namespace sheetrun::app

namespace sheetrun::app {
namespace {

TEST_F(EntryModuleTest, PointingHighlightsTheAnchoredRectangle) {
  for (int slot = 0; slot < screen::ColourTable::kSlots; ++slot) {
    video.colours.Set(slot, static_cast<uint8_t>(0x40 + slot));
  }
  display.RedrawScreen();
  display.windows.pointer = {1, 1};
  TypeText(".");
  Type({bios::Extended(bios::kScanRight), bios::Extended(bios::kScanDown)});
  // The keys run out while the range is still being pointed: the screen shows it then.
  EXPECT_THROW(data.PointRange(201), screen::KeysRanOut);
  EXPECT_EQ(Row(2), "Enter Range: A1..B2");
  const int line = display.windows.Current().LineOfRow(2);
  const int b = display.windows.Current().FindColumn(2)->screen_column;
  EXPECT_EQ(AttributeAt(line - 1, 5), 0x42);  // A1, in the highlight slot
  EXPECT_EQ(AttributeAt(line, b + 3), 0x42);  // B2
  EXPECT_NE(AttributeAt(line + 1, 5), 0x42);  // A3 lies outside
}

TEST_F(EntryModuleTest, GlobalProtectionIsOneWordWithTheDisplays) {
  format_settings.global_protection = 1;
  EXPECT_EQ(data.protection.Words().global_protection, 1);
  display.columns.security_flags = 0x0001;
  EXPECT_EQ(data.protection.Words().security_flags, 0x0001);
}

}  // namespace
}  // namespace sheetrun::app
