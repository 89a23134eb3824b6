/*
 * Runs LineEditor on scripted keys and checks the result code, the text, the beeps and the screen.
 * Keys are typed before the edit starts, because EditLine returns only when a key ends or cancels
 * it. The text travels on the value stack: it is pushed first, EditLine changes it there, and a
 * cancelled edit takes it off. The start value decides what the first key and the pointer keys do,
 * so similar keys are tried against different starts. The last fixture checks the width of the
 * in-cell field against a drawn display.
 */
#include "screen/LineEditor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry/LineEditorEntry.h"
#include "screen/DisplayFixture.h"
#include "screen/InteractionFixture.h"
#include "screen/LineEditorInCell.h"

namespace sheetrun::screen {
namespace {

using testing::InteractionFixture;
namespace bios = host::bios;

// Numbers, "ERR", "NA", quoted texts; anything else does not evaluate.
class FakeEvaluator : public EditEvaluator {
 public:
  EditValue Evaluate(std::string_view text) override {
    EditValue v;
    if (text == "ERR") {
      v.kind = EditValue::Kind::kErr;
    } else if (text == "NA") {
      v.kind = EditValue::Kind::kNA;
    } else if (text == "1+2") {
      v.kind = EditValue::Kind::kNumber;
      v.number = 3;
    } else if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
      // The size check above keeps a lone quote mark, which is both first and last character, from
      // passing as a text.
      v.kind = EditValue::Kind::kText;
      v.text = std::string(text.substr(1, text.size() - 2));
    } else {
      return plain.Evaluate(text);
    }
    return v;
  }
  std::string GeneralText(double value) override { return plain.GeneralText(value); }
  PlainNumberEvaluator plain;
};

class ModeRecordingPanel : public PlainPromptPanel {
 public:
  std::vector<int> modes;
  void DrawModeIndicator(int mode) override {
    modes.push_back(mode);
    PlainPromptPanel::DrawModeIndicator(mode);
  }
};

class LineEditorTest : public InteractionFixture {
 protected:
  LineEditorTest() { editor.SetEvaluator(evaluator); }

  struct Edited {
    int16_t result;
    std::string text;
  };
  // level counts the initial text. A finished edit must leave the stack at that height with the
  // result on top, which is copied out before it is popped; a cancelled one has already removed
  // it, so popping here would take an entry too many.
  Edited Edit(int16_t start, std::string_view initial, const EditOptions& options = {}) {
    builder.PushText(initial);
    const int level = stack.Top();
    Edited e{editor.EditLine(start, options), ""};
    if (e.result != kEditCancelled) {
      EXPECT_EQ(stack.Top(), level);
      e.text = std::string(builder.TopText());
      builder.Pop();
    } else {
      EXPECT_EQ(stack.Top(), level - 1);
    }
    return e;
  }
  uint16_t Key(uint8_t scan) { return bios::Extended(scan); }

  // Keep this order: area is built with panel, and editor with both.
  ModeRecordingPanel panel;
  PromptArea area{video, builder, panel};
  LineEditor editor{keys, video, builder, bell, panel, area};
  FakeEvaluator evaluator;
};

TEST_F(LineEditorTest, FirstKeyReplacesTheDefault) {
  TypeText("n\r");
  const Edited e = Edit(edit_start::kDefault, "OLD");
  EXPECT_EQ(e.result, kEditDone);
  EXPECT_EQ(e.text, "n");
}

TEST_F(LineEditorTest, F2ThenAKeyAppendsToTheDefault) {
  Type({F(2)});
  TypeText("x\r");
  EXPECT_EQ(Edit(edit_start::kDefault, "OLD").text, "OLDx");
}

TEST_F(LineEditorTest, EscClearsThenCancels) {
  // Clearing keeps the edit open, so the Enter after it returns kEditEmpty, not kEditDone, with an
  // empty text still on the stack.
  Type({bios::kEsc, bios::kEnter});
  const Edited cleared = Edit(edit_start::kDefault, "OLD");
  EXPECT_EQ(cleared.result, kEditEmpty);
  EXPECT_EQ(cleared.text, "");

  Type({bios::kEsc, bios::kEsc});
  EXPECT_EQ(Edit(edit_start::kEdit, "abc").result, kEditCancelled);

  // A new entry has nothing to clear: one Esc cancels it.
  Type({bios::kEsc});
  EXPECT_EQ(Edit(edit_start::kNewEntry, "12").result, kEditCancelled);

  // A locked text cannot be cleared either.
  Type({bios::kEsc});
  EditOptions locked;
  locked.locked = true;
  EXPECT_EQ(Edit(edit_start::kEdit, "abc", locked).result, kEditCancelled);
}

// 239 characters plus the a make 240; the b is refused with the one beep.
TEST_F(LineEditorTest, TwoHundredFortyCharactersAtMost) {
  TypeText("ab\r");
  const Edited e = Edit(edit_start::kNewEntry, std::string(239, 'x'));
  EXPECT_EQ(e.text, std::string(239, 'x') + "a");
  EXPECT_EQ(Beeps(), 1);
}

// The cursor starts behind the c. Two Lefts put it on the b, which the X replaces, giving aXc;
// after End there is nothing to write over, so Y and Z are appended.
TEST_F(LineEditorTest, OverwriteWritesOverInsideTheTextAndAppendsAtItsEnd) {
  keys.overwrite_mode = 1;
  Type({Key(bios::kScanLeft), Key(bios::kScanLeft)});
  TypeText("X");
  Type({Key(bios::kScanEnd)});
  TypeText("YZ\r");
  EXPECT_EQ(Edit(edit_start::kEdit, "abc").text, "aXcYZ");
}

// Del makes abcd into bcd, Right and Backspace leave cd, and Q gives Qcd with the cursor on the c.
// Two of Tab's steps reach the end and the three left over give a single beep.
TEST_F(LineEditorTest, EditingKeysMoveAndDelete) {
  // Home, Del, Right, Backspace, Tab (five Right, the last ones beep at the end).
  Type({Key(bios::kScanHome), Key(bios::kScanDel), Key(bios::kScanRight), bios::kBackspace});
  TypeText("Q");
  Type({bios::kTab});
  TypeText("!\r");
  EXPECT_EQ(Edit(edit_start::kEdit, "abcd").text, "Qcd!");
  EXPECT_EQ(Beeps(), 1);
}

TEST_F(LineEditorTest, CursorStartsOnTheFirstCharacterForStartMinus43) {
  TypeText("Z\r");
  EXPECT_EQ(Edit(edit_start::kEditFirst, "abc").text, "Zabc");
}

// handed_back means that the key ends the edit with the text unchanged and is then the caller's
// next key.
struct PointerCase {
  const char* what;
  int16_t start;
  uint8_t scan;
  bool handed_back;
  bool beeps;
};

TEST_F(LineEditorTest, PointerKeysByHowTheEditBegan) {
  const PointerCase cases[] = {
      {"default: Left beeps", edit_start::kDefault, bios::kScanLeft, false, true},
      {"default: Up beeps", edit_start::kDefault, bios::kScanUp, false, true},
      {"stepping: Left is handed back", edit_start::kStepping, bios::kScanLeft, true, false},
      {"stepping: Home beeps", edit_start::kStepping, bios::kScanHome, false, true},
      {"new entry: Right is handed back", edit_start::kNewEntry, bios::kScanRight, true, false},
      {"new entry: Home is handed back", edit_start::kNewEntry, bios::kScanHome, true, false},
      {"new entry: PgDn is handed back", edit_start::kNewEntry, bios::kScanPgDn, true, false},
      {"edit: Down is handed back", edit_start::kEdit, bios::kScanDown, true, false},
      {"edit: F6 is handed back", edit_start::kEdit, 0x40, true, false},
      {"edit: Right at the end beeps", edit_start::kEdit, bios::kScanRight, false, true},
      {"edit after the first key: Down beeps", edit_start::kEditDefault, bios::kScanDown, false,
       true},
      {"edit from the start: PgUp beeps", edit_start::kEditFirst, bios::kScanPgUp, false, true},
  };
  for (const PointerCase& c : cases) {
    host.Sound().Clear();
    Type({Key(c.scan)});
    // A handed-back key ends the edit by itself; an Enter typed after it would stay in the
    // keyboard and disturb the next row.
    if (!c.handed_back) Type({bios::kEnter});
    const Edited e = Edit(c.start, "12");
    EXPECT_EQ(e.result, kEditDone) << c.what;
    EXPECT_EQ(e.text, "12") << c.what;
    EXPECT_EQ(Beeps(), c.beeps ? 1 : 0) << c.what;
    if (c.handed_back) {
      EXPECT_EQ(editor.handed_back_key, key::Named(c.scan)) << c.what;
      EXPECT_EQ(keys.GetKey(), key::Named(c.scan)) << c.what << ": the caller gets the key next";
    } else {
      // An earlier row may have handed a key back, so the editor has to reset this field for each
      // edit.
      EXPECT_EQ(editor.handed_back_key, key::kNone) << c.what;
    }
  }
}

TEST_F(LineEditorTest, BackspaceAndDelOnADefaultBeepAndKeepIt) {
  Type({bios::kBackspace, Key(bios::kScanDel), bios::kEnter});
  const Edited e = Edit(edit_start::kDefault, "OLD");
  EXPECT_EQ(e.text, "OLD");
  EXPECT_EQ(Beeps(), 2);
}

// The first Backspace removes the 1; the second finds nothing left to delete and ends the edit.
TEST_F(LineEditorTest, BackspaceOnAnEmptyNewEntryCancels) {
  Type({bios::kBackspace, bios::kBackspace});
  EXPECT_EQ(Edit(edit_start::kNewEntry, "1").result, kEditCancelled);
}

TEST_F(LineEditorTest, CtrlBreakCancels) {
  Type({bios::kCtrlC});
  EXPECT_EQ(Edit(edit_start::kEdit, "abc").result, kEditCancelled);
}

TEST_F(LineEditorTest, F9ReplacesTheTextByItsValue) {
  struct Case {
    const char* typed;
    const char* shown;
    int beeps;
  };
  const Case cases[] = {
      {"1+2", "3", 0},        {"ERR", "@ERR", 0}, {"NA", "@NA", 0},
      {"\"abc\"", "'abc", 0}, {"1+", "1+", 1},
  };
  // Numbers come back as GeneralText writes them, errors with an @ in front and texts with an
  // apostrophe. 1+ does not evaluate, so the text stays and the editor beeps.
  for (const Case& c : cases) {
    host.Sound().Clear();
    Type({F(9)});
    TypeText("\r");
    const Edited e = Edit(edit_start::kEdit, c.typed);
    EXPECT_EQ(e.text, c.shown) << c.typed;
    EXPECT_EQ(Beeps(), c.beeps) << c.typed;
  }
}

TEST_F(LineEditorTest, IntegerEditTakesOnlyIntegers) {
  EditOptions integer;
  integer.integer_only = true;
  // This Enter is refused with a beep and the edit goes on with 2.5 intact. Two Backspaces then
  // leave 2, which the second Enter accepts.
  TypeText("2.5\r");
  Type({bios::kBackspace, bios::kBackspace});
  TypeText("\r");
  const Edited e = Edit(edit_start::kNewEntry, "", integer);
  EXPECT_EQ(e.text, "2");
  EXPECT_EQ(Beeps(), 1);
}

TEST_F(LineEditorTest, ShowsTheTextOnTheEditLineInEditModeAndScrollsWithTheCursor) {
  area.Show("Prompt here");
  const std::string long_text(100, 'w');
  TypeText(long_text + "\r");
  Edit(edit_start::kNewEntry, "");
  area.Close();
  EXPECT_EQ(panel.modes, (std::vector<int>{kEditMode, kReadyMode}));
  EXPECT_EQ(Row(2), "Prompt here");
  EXPECT_EQ(AttributeAt(2, 80), video.colours[kEditLine]);
  // 100 characters and the cursor after them in an 80-column field: the last 79 show.
  EXPECT_EQ(Row(3), std::string(79, 'w'));
  EXPECT_EQ(host.Screen().CursorRow(), 2);
  EXPECT_EQ(host.Screen().CursorColumn(), 79);
  EXPECT_FALSE(host.Screen().CursorVisible());
}

class FieldOverCell : public InCellEditing {
 public:
  int leaves = 0;
  // Two positions more than the text, but at least 9: 7 characters still give 9, 8 give 10.
  EditField Field(int text_length) override {
    return EditField{10, 5, static_cast<int16_t>(text_length + 2 > 9 ? text_length + 2 : 9)};
  }
  void Leave() override { ++leaves; }
};

TEST_F(LineEditorTest, InCellEditingUsesTheCellFieldUntilF2MovesItToThePanel) {
  FieldOverCell cell;
  EditOptions options;
  options.in_cell = &cell;
  builder.PushEmptyText();
  TypeText("xy");
  Type({F(2)});
  TypeText("z\r");
  const int16_t result = editor.EditLine(edit_start::kEdit, options);
  EXPECT_EQ(result, kEditDone);
  EXPECT_EQ(builder.TopText(), "xyz");
  builder.Pop();
  EXPECT_EQ(Row(10).substr(4, 2), "xy");
  EXPECT_EQ(Row(2), "Edit contents:");
  EXPECT_EQ(Row(3), "xyz");
  EXPECT_EQ(cell.leaves, 1);
}

TEST_F(LineEditorTest, BoxedLayoutEditsInTheEditBoxAndPutsTheScreenBack) {
  panel.boxed_layout = true;
  for (int c = 1; c <= 80; ++c) host.Screen().At(5, c - 1) = {'#', 0x1E};
  const std::string before = host.Screen().RowText(5);
  TypeText("hello\r");
  const Edited e = Edit(edit_start::kNewEntry, "");
  EXPECT_EQ(e.text, "hello");
  EXPECT_EQ(host.Screen().RowText(5), before);
  EXPECT_EQ(stack.Top(), 0);
}

TEST_F(LineEditorTest, CellEntryEditsThroughItsOwnInterface) {
  entry::EntryLineEditor entry_editor(editor, keys, builder);
  // EditEntry changes this string in place and leaves the stack empty, unlike EditLine, whose
  // caller pops the result.
  std::string text = "1";
  TypeText("2");
  Type({Key(bios::kScanDown)});
  EXPECT_EQ(entry_editor.EditEntry(text, edit_start::kNewEntry, false), kEditDone);
  EXPECT_EQ(text, "12");
  // The Down that ended the entry waits for the main loop, unless entry drops it.
  entry_editor.CancelKeyRepeat();
  TypeText("x");
  EXPECT_EQ(keys.GetKey(), 'x');
  EXPECT_EQ(stack.Top(), 0);
}

class InCellFieldTest : public testing::DisplayTest {
 protected:
  void SetUp() override {
    display.windows.pointer = {2, 3};
    display.RedrawScreen();
  }
  DisplayInCellField field{display, cells};
};

TEST_F(InCellFieldTest, WidensOverEmptyColumnsAndStaysTwoLongerThanTheText) {
  cells.Label(4, 3, "next");
  // B3's field (screen column 14, width 9) widens over empty C3 and stops at D3.
  const EditField short_text = field.Field(3);
  EXPECT_EQ(short_text.row, LineOf(3));
  EXPECT_EQ(short_text.column, ColumnOf(2));
  // B and C at 9 each; three characters plus two would need only 5.
  EXPECT_EQ(short_text.width, 18);
  // A long text takes two more positions, up to the window's right edge.
  EXPECT_EQ(field.Field(30).width, 32);
  // 102 positions would pass the right edge, so the field is cut to 80 - 14 + 1 = 67.
  EXPECT_EQ(field.Field(100).width, 80 - ColumnOf(2) + 1);
}

}  // namespace
}  // namespace sheetrun::screen
