/*
 * Types keys into a simulated keyboard and runs the prompts and error messages against a simulated
 * screen and bell. The keys go in before each call, since the call runs until it has an answer.
 * Checks cover the value handed back, the outcome code, the text on the screen and the number of
 * bells. Several tests also require the text stack to end empty, which shows that the texts pushed
 * for a prompt or message were taken off again.
 */
#include "screen/Prompt.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/InteractionFixture.h"
#include "screen/MessageDisplay.h"

namespace sheetrun::screen {
namespace {

using testing::InteractionFixture;
namespace bios = host::bios;

class PromptTest : public InteractionFixture {
 protected:
  uint16_t Key(uint8_t scan) { return bios::Extended(scan); }

  PlainPromptPanel panel;
  // The order of these members matters: the editor is built with the area, and the prompts with
  // both.
  PromptArea area{video, builder, panel};
  LineEditor editor{keys, video, builder, bell, panel, area};
  Prompts prompts{editor, area, keys, video, builder, bell, panel};
  MessageDisplay messages_shown{keys, video, services, builder, bell, panel};
};

// Enter stores the text. One Esc empties the line, so Enter then clears the destination, while a
// second Esc cancels and leaves the destination as it was.
TEST_F(PromptTest, PromptTextStoresClearsOrKeepsTheDestination) {
  std::string destination = "keep";
  TypeText("new.wk1\r");
  EXPECT_EQ(prompts.PromptText(20, edit_start::kDefault, "old", destination), kEditDone);
  EXPECT_EQ(destination, "new.wk1");
  EXPECT_EQ(Row(2), "Enter file name to Save");

  Type({bios::kEsc, bios::kEnter});
  EXPECT_EQ(prompts.PromptText(20, edit_start::kDefault, "old", destination), kEditEmpty);
  EXPECT_EQ(destination, "");

  destination = "keep";
  Type({bios::kEsc, bios::kEsc});
  EXPECT_EQ(prompts.PromptText(20, edit_start::kDefault, "old", destination), kEditCancelled);
  EXPECT_EQ(destination, "keep");
  EXPECT_EQ(stack.Top(), 0);
}

// This form takes its message from prompt_msg_no and offers the destination's own text as the
// default. F2 opens that default for editing, so the typed s lands after "zero".
TEST_F(PromptTest, SecondFormUsesThePromptNumberAndTheDestinationAsDefault) {
  prompts.prompt_msg_no = 146;
  std::string label = "zero";
  Type({F(2)});
  TypeText("s\r");
  prompts.PromptText(edit_start::kDefault, label);
  EXPECT_EQ(label, "zeros");
  EXPECT_EQ(Row(2), "Enter label:");
}

TEST_F(PromptTest, PromptNumberAsksAgainWithAnEmptyDefaultUntilANumberComes) {
  double number = 12.5;
  TypeText("abc\r");
  // F2 shows that the second default is empty: were 12.5 still offered, typing 7 would give 12.57.
  Type({F(2)});
  TypeText("7\r");
  EXPECT_EQ(prompts.PromptNumber(191, number), kEditDone);
  EXPECT_EQ(number, 7);
  EXPECT_EQ(Beeps(), 1);

  Type({bios::kEsc, bios::kEsc});
  EXPECT_EQ(prompts.PromptNumber(191, number), kEditCancelled);
  EXPECT_EQ(number, 7);
}

TEST_F(PromptTest, PromptNumberShowsTheCurrentNumberAsDefault) {
  double number = 12.5;
  TypeText("\r");
  prompts.PromptNumber(191, number);
  EXPECT_EQ(Row(3), "12.5");
  EXPECT_EQ(number, 12.5);
}

// The bell count is cleared before a step that checks it, so that it covers one prompt. The width
// carries over from step to step: 9, 240, 240, 238 and still 238 after the cancel.
TEST_F(PromptTest, PromptNumberInRangeClampsToTheBoundsWithTheBell) {
  int16_t width = 9;
  // 300 is above the range: 240 becomes the default, with the bell; Enter takes it.
  TypeText("300\r\r");
  EXPECT_EQ(prompts.PromptNumberInRange(53, 0, 240, width), kEditDone);
  EXPECT_EQ(width, 240);
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(Row(2), "Right Margin (0-240)");

  // Right on 240 stays at 240 with the bell.
  host.Sound().Clear();
  // One step right would be 241, which is above the upper bound.
  Type({Key(bios::kScanRight), bios::kEnter});
  prompts.PromptNumberInRange(53, 0, 240, width);
  EXPECT_EQ(width, 240);
  EXPECT_EQ(Beeps(), 1);

  // Left steps down; the value changes only with Enter.
  host.Sound().Clear();
  Type({Key(bios::kScanLeft), Key(bios::kScanLeft), bios::kEnter});
  prompts.PromptNumberInRange(53, 0, 240, width);
  EXPECT_EQ(width, 238);
  EXPECT_EQ(Beeps(), 0);

  // Below the range, then Esc twice: the value stays.
  TypeText("-5\r");
  Type({bios::kEsc, bios::kEsc});
  EXPECT_EQ(prompts.PromptNumberInRange(53, 1, 240, width), kEditCancelled);
  EXPECT_EQ(width, 238);
}

// The word has different codes going in and coming out. Going in it is the default: 1 for Yes, -1
// for No and 0 for none. Coming out it is the answer: -1 for Yes and 0 for No. So -1 means No
// before the call and Yes after it.
struct YesNoCase {
  const char* what;
  int16_t word;
  std::initializer_list<uint16_t> keys;
  int16_t answer;
  int beeps;
  const char* prompt;
};

TEST_F(PromptTest, PromptYesNoByDefaultAndKey) {
  const uint16_t y = bios::CharacterKey('y');
  const uint16_t n = bios::CharacterKey('N');
  const uint16_t enter = bios::kEnter;
  const uint16_t esc = bios::kEsc;
  const YesNoCase cases[] = {
      {"no default: Enter beeps, y is Yes", 0, {enter, y}, -1, 1, "Quit (Y/N)?"},
      {"no default: Esc is No", 0, {esc}, 0, 0, "Quit (Y/N)?"},
      {"default Yes: Enter", 1, {enter}, -1, 0, "Quit (Y/N)? Y"},
      {"default Yes: Ctrl+C", 1, {bios::kCtrlC}, -1, 0, "Quit (Y/N)? Y"},
      {"default No: Esc", -1, {esc}, 0, 0, "Quit (Y/N)? N"},
      {"default Yes: N answers", 1, {n}, 0, 0, "Quit (Y/N)? Y"},
      {"other keys beep", -1, {bios::CharacterKey('q'), y}, -1, 1, "Quit (Y/N)? N"},
  };
  for (const YesNoCase& c : cases) {
    host.Sound().Clear();
    // The Ctrl+C case would otherwise leave its break flag set for the cases after it.
    services.break_flag = 0;
    for (uint16_t k : c.keys) host.Keys().Type(k);
    int16_t word = c.word;
    prompts.PromptYesNo(31, word);
    EXPECT_EQ(word, c.answer) << c.what;
    EXPECT_EQ(Beeps(), c.beeps) << c.what;
    EXPECT_EQ(Row(2), c.prompt) << c.what;
    // The key that gave the answer stays readable as current_key. Ctrl+C arrives there as kBreak;
    // for the others the low byte of the BIOS key word is the key code.
    EXPECT_EQ(keys.current_key, *(c.keys.end() - 1) == bios::kCtrlC
                                    ? key::kBreak
                                    : static_cast<KeyCode>(*(c.keys.end() - 1) & 0xFF))
        << c.what;
  }
}

// Stands in for a running macro. It has an Enter ready at all times, so a message that took its
// keys from the macro would close at once.
class MacroWithKeys : public MacroKeySide {
 public:
  int level = 1;
  bool error_branch = false;
  std::string taken;
  int settled = 0;
  int MacroLevel() const override { return level; }
  KeyCode NextMacroKey() override { return key::kEnter; }
  bool TakeErrorMessage(std::string_view text) override {
    if (!error_branch) return false;
    taken = std::string(text);
    return true;
  }
  void SettleError() override { ++settled; }
};

TEST_F(PromptTest, MessageWaitsForEnterOrEscOnTheKeyboardOnly) {
  MacroWithKeys macro;
  keys.SetMacroSide(macro);
  // Keys typed ahead must not answer a message the user has not seen yet, so they are thrown away
  // when it appears.
  keys.typeahead_text.Append('z');
  keys.typeahead_text.Append('z');
  TypeText("x");
  Type({bios::kEsc});
  messages_shown.ShowMessageNo(19);
  EXPECT_EQ(Row(1), "Secured cell");
  // Column 80 lies far beyond the text, so this shows that the error colour fills the whole line.
  EXPECT_EQ(AttributeAt(1, 80), video.colours[kErrorMessage]);
  EXPECT_TRUE(keys.typeahead_text.Empty());
  // The bell for the message and once more for the x.
  EXPECT_EQ(Beeps(), 2);
  EXPECT_EQ(panel.control_panel_draws, 1);
  EXPECT_EQ(macro.settled, 1);
  // Both scripted keys were read: the x was refused with a bell and Esc closed the message. The
  // macro's Enter was not used.
  EXPECT_TRUE(host.Keys().ScriptDone());
}

TEST_F(PromptTest, MessageGoesToTheStatusLineWhenSetSo) {
  panel.message_on_status_line = true;
  Type({bios::kEnter});
  messages_shown.ShowMessageNo(21);
  EXPECT_EQ(Row(25), "Protected cell");
  EXPECT_EQ(panel.status_line_draws, 1);
}

// No key is scripted, because a message that the macro takes over is neither shown nor waited for.
// The break flag becomes 2 here, against 1 for Ctrl+C.
TEST_F(PromptTest, MessageIsHandedToTheMacrosErrorBranch) {
  MacroWithKeys macro;
  macro.error_branch = true;
  keys.SetMacroSide(macro);
  messages_shown.ShowMessageNo(21);
  EXPECT_EQ(macro.taken, "Protected cell");
  EXPECT_EQ(services.break_flag, 2);
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(Beeps(), 0);
  EXPECT_EQ(stack.Top(), 0);
}

TEST_F(PromptTest, MessageEndsOnABreakAndIsDroppedUnderAGraph) {
  Type({bios::kCtrlC});
  messages_shown.ShowMessageNo(19);
  EXPECT_EQ(services.break_flag, 1);

  // With a graph on the screen the message is dropped without a bell or a wait for a key, but its
  // text must still leave the stack.
  video.graph_shown = 1;
  host.Sound().Clear();
  messages_shown.ShowMessageNo(21);
  EXPECT_EQ(Beeps(), 0);
  EXPECT_EQ(stack.Top(), 0);
}

// GiveBack reports success by setting the error number to 0. If it leaves the number alone, the
// message is shown and OfferSave is called.
class RecordingOutOfMemory : public OutOfMemoryHook {
 public:
  bool frees_enough = false;
  int offers = 0;
  void GiveBack(int16_t& err_no) override {
    if (frees_enough) err_no = 0;
  }
  void OfferSave() override { ++offers; }
};

TEST_F(PromptTest, ReportErrorShowsTheErrorText) {
  int16_t err_no = 15;
  Type({bios::kEnter});
  messages_shown.ReportError(err_no);
  EXPECT_EQ(Row(1), "File not found");

  RecordingOutOfMemory memory;
  // The hook has to be in place before error 5 is reported, as that is the error that calls on it.
  messages_shown.SetOutOfMemory(memory);
  err_no = 5;
  Type({bios::kEnter});
  messages_shown.ReportError(err_no);
  EXPECT_EQ(Row(1), "Out of memory. Press [Enter] and save your data");
  EXPECT_EQ(memory.offers, 1);
  EXPECT_EQ(err_no, 0);

  // This time GiveBack clears the error, so there is no message, no bell and no further offer to
  // save. No Enter is scripted because nothing waits for one.
  memory.frees_enough = true;
  err_no = 5;
  host.Sound().Clear();
  messages_shown.ReportError(err_no);
  EXPECT_EQ(memory.offers, 1);
  EXPECT_EQ(Beeps(), 0);
}

TEST_F(PromptTest, BoxedLayoutAsksInTheEditBox) {
  panel.boxed_layout = true;
  area.edit_box = EditBoxPlacement{6, 5, 40};
  // Row 6 is where the edit box opens. Its text is kept so that the test can show the box puts
  // back what it covered.
  const std::string under = host.Screen().RowText(6);
  std::string answer;
  TypeText("x\r");
  prompts.PromptText(17, edit_start::kDefault, "", answer);
  EXPECT_EQ(answer, "x");
  EXPECT_EQ(host.Screen().RowText(6), under);
  EXPECT_EQ(stack.Top(), 0);
}

}  // namespace
}  // namespace sheetrun::screen
