/*
 * Runs CellEntry against a cell store, with small fakes for the editor, the evaluator and the
 * screen. A test queues the texts the user would leave, calls EnterCell through Type, Edit or
 * directly, then compares the stored cell and what the fakes recorded. Answers must be queued
 * before the call, because the editor takes them from the front while the call runs and treats an
 * empty queue as a cancel. The records last as long as the test, so a test with several entries
 * clears them or looks at the last one.
 */
#include "entry/CellEntry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>

#include "cells/StoreHarness.h"

namespace sheetrun::entry {
namespace {

namespace cf = cells::cell_flags;

// Each edit: the text the user leaves (or nullopt to cancel).
struct ScriptedEditor : EntryEditor {
  std::deque<std::optional<std::string>> answers;
  std::vector<std::pair<std::string, int16_t>> seen;  // the text and start of each edit
  bool overwrite = false;
  int cancelled_repeats = 0;
  // Returns -1 for a cancelled edit and leaves the text alone, 1 when the user left an empty text,
  // 0 otherwise. Running out of answers counts as a cancel, so an edit the test did not expect
  // ends instead of repeating.
  int16_t EditEntry(std::string& text, int16_t start, bool in_cell) override {
    // Recorded before the answer replaces the text, so the tests see what the entry offered for
    // editing.
    seen.emplace_back(text, start);
    if (answers.empty()) return -1;
    // A copy, because pop_front destroys the element.
    auto a = answers.front();
    answers.pop_front();
    if (!a) return -1;
    text = *a;
    return text.empty() ? 1 : 0;
  }
  void SetOverwriteMode(bool on) override { overwrite = on; }
  void CancelKeyRepeat() override { ++cancelled_repeats; }
};

// Numbers (with "$" skipped), "+\"text\"" for a text result, @NA; anything else does not parse.
struct TinyEvaluator : EntryEvaluator {
  bool Evaluate(std::string_view text, EntryValue& value) override {
    std::string t(text);
    if (t == "@NA") return value = EntryValue::NA(), true;
    // With +"ab" the length is 5 and substr(2, 2) gives ab. The length check keeps a lone +" from
    // using one quote as both the opening and the closing one.
    if (t.size() >= 3 && t[0] == '+' && t[1] == '"' && t.back() == '"') {
      value = EntryValue::Text(t.substr(2, t.size() - 3));
      return true;
    }
    // An empty text is harmless here: t[0] is then the terminating zero, strtod reads nothing and
    // the parse fails below.
    size_t i = (t[0] == '+' || t[0] == '$') ? 1 : 0;
    char* end = nullptr;
    const double x = std::strtod(t.c_str() + i, &end);
    // The number must use up the whole text: "1+" stops at the plus sign and is refused, which the
    // parse error test relies on.
    if (end == t.c_str() + i || *end != '\0') return false;
    value = EntryValue::Number(x);
    return true;
  }
  std::string GeneralText(double x) override {
    char buf[32];
    // %g keeps six significant digits, so expected values in the tests have to stay within that:
    // 1e3 gives "1000", but 1234567 would give "1.23457e+06".
    std::snprintf(buf, sizeof buf, "%g", x);
    return buf;
  }
  std::string EditText(double x) override { return GeneralText(x); }
};

struct RecordingScreen : EntryScreen {
  int beeps = 0;
  std::vector<int> messages;
  int mode = 0;
  std::vector<int> modes;
  int recalcs = 0;
  int redraws = 0;
  uint16_t global_format_a = 0;
  void ErrorBeep() override { ++beeps; }
  void ShowMessageNo(int m) override { messages.push_back(m); }
  int ModeNo() const override { return mode; }
  // Updates the current mode as well as the list, so ModeNo gives back the last mode set.
  void SetMode(int m) override { modes.push_back(mode = m); }
  void RedrawCell(int, int) override { ++redraws; }
  void RecalcIfAutomatic() override { ++recalcs; }
  uint16_t GlobalFormatA() const override { return global_format_a; }
};

// Members are initialised from top to bottom and the later ones are built from the earlier ones,
// so their order must stay.
struct CellEntryFixture : ::testing::Test {
  cells::testing::StoreHarness h;
  EntryCells cells{h.store, h.builder};
  ProtectionState protection;
  EntryStore store{cells, protection};
  ScriptedEditor editor;
  TinyEvaluator evaluator;
  RecordingScreen screen;
  CellEntry entry{store, editor, evaluator, screen};

  // Types the text at B2 as a new entry (its first character starts it).
  bool Type(const std::string& text, int c = 2, int r = 2) {
    editor.answers.push_back(text);
    // The cast keeps a character above 0x7F from turning negative. The queued answer is the whole
    // text, first character included.
    return entry.EnterCell(c, r, entry_start::kTyped, static_cast<uint8_t>(text[0]));
  }
  bool Edit(std::optional<std::string> text, int c = 2, int r = 2) {
    editor.answers.push_back(std::move(text));
    return entry.EnterCell(c, r, entry_start::kEdit);
  }
  // FindCell has to come first, as FoundRecord reads the cell it found. Long integers are stored
  // apart from other numbers and need their own reader.
  std::string Shown(int c = 2, int r = 2) {  // prefix and text, or the number
    if (!h.store.FindCell(c, r)) return "<missing>";
    const cells::CellRecord rec = h.store.FoundRecord();
    if (cells::IsTextKind(rec.flags))
      return std::string(1, cells.PrefixOf(c, r)) + cells.TextOf(c, r);
    if (cells::StateOf(rec.flags) == cells::ValueState::kNA) return "NA";
    return evaluator.GeneralText(cells::KindOf(rec.flags) == cells::CellKind::kLong ? rec.Long()
                                                                                    : rec.Number());
  }
};

struct TypedCase {
  const char* typed;
  const char* stored;
};

TEST_F(CellEntryFixture, TheFirstCharacterDecidesLabelOrValue) {
  entry.settings.currency_symbol = '\x9C';  // the pound sign: "$" still starts a value
  const TypedCase cases[] = {
      {"abc", "'abc"},    {"^Title", "^Title"}, {"\"right", "\"right"}, {"1e3", "1000"},
      {"e3", "'e3"},      {"$5", "5"},          {"-2.5", "-2.5"},       {".5", "0.5"},
      {"+\"ab\"", "'ab"}, {"\\-", "\\-"},       {"@NA", "NA"},          {"|hidden", "|hidden"},
  };
  for (const TypedCase& c : cases) {
    // Each case starts from a missing cell, not from the kind the case before it left behind.
    h.store.DeleteCells(2, 2, 2, 2);
    EXPECT_TRUE(Type(c.typed)) << c.typed;
    EXPECT_EQ(Shown(), c.stored) << c.typed;
  }
  // One recalculation for each stored entry, labels included.
  EXPECT_EQ(screen.recalcs, static_cast<int>(std::size(cases)));
  EXPECT_EQ(screen.beeps, 0);
}

TEST_F(CellEntryFixture, DefaultPrefixAndItsStartUpRepair) {
  entry.SetDefaultLabelPrefix('^');
  Type("mid");
  EXPECT_EQ(Shown(), "^mid");
  // 'x' is no label prefix, so the setting falls back to the apostrophe.
  entry.SetDefaultLabelPrefix('x');
  EXPECT_EQ(entry.settings.default_label_prefix, '\'');
}

TEST_F(CellEntryFixture, YesNoWordsInAYesNoCell) {
  screen.global_format_a = 1u << 13;  // missing cells take the global format
  const TypedCase cases[] = {
      {"true", "1"}, {"Yes", "1"}, {"no", "0"}, {"F", "0"}, {"maybe", "'maybe"}};
  for (const TypedCase& c : cases) {
    h.store.DeleteCells(2, 2, 2, 2);
    Type(c.typed);
    EXPECT_EQ(Shown(), c.stored) << c.typed;
  }
}

TEST_F(CellEntryFixture, EditStartsFromTheCellsContents) {
  Edit("x", 9, 9);  // a missing cell starts empty
  EXPECT_EQ(editor.seen.back().first, "");
  store.StoreEntry(2, 2, EntryValue::NA());
  Edit(std::nullopt);
  EXPECT_EQ(editor.seen.back(), (std::pair<std::string, int16_t>{"@NA", entry_start::kEdit}));
  store.StoreEntry(2, 2, EntryValue::Number(12.5));
  Edit(std::nullopt);
  EXPECT_EQ(editor.seen.back().first, "12.5");
  store.StoreEntry(2, 2, EntryValue::Text("^Head"));
  Edit(std::nullopt);
  EXPECT_EQ(editor.seen.back().first, "^Head");
  // Queued by hand because Edit passes kEdit. The bare start offers the label without its prefix
  // and switches the editor to overwriting.
  editor.answers.push_back(std::nullopt);
  entry.EnterCell(2, 2, entry_start::kEditBare);
  EXPECT_EQ(editor.seen.back(), (std::pair<std::string, int16_t>{"Head", entry_start::kEditBare}));
  EXPECT_TRUE(editor.overwrite);
  EXPECT_EQ(Shown(), "^Head");  // cancelled edits store nothing
}

TEST_F(CellEntryFixture, InCellEditOfACentredLabelStaysCentred) {
  entry.settings.in_cell_editing = true;
  store.StoreEntry(2, 2, EntryValue::Text("^Head"));
  Edit("123");
  EXPECT_EQ(editor.seen.back().first, "Head");
  // The editor was offered "Head" without the caret, so the entry puts the old prefix back.
  // Without it, "123" would be stored as a number.
  EXPECT_EQ(Shown(), "^123");
}

TEST_F(CellEntryFixture, ParseErrorBeepsAndEditsTheSameTextAgain) {
  // The first answer does not parse and the second one does, so a single EnterCell call makes two
  // edits.
  editor.answers = {std::string("1+"), std::string("12")};
  EXPECT_TRUE(entry.EnterCell(2, 2, entry_start::kTyped, '1'));
  ASSERT_EQ(editor.seen.size(), 2u);
  EXPECT_EQ(editor.seen[1], (std::pair<std::string, int16_t>{"1+", entry_start::kEdit}));
  EXPECT_EQ(screen.beeps, 1);
  EXPECT_EQ(editor.cancelled_repeats, 1);  // a pointer key that ended the edit is dropped
  EXPECT_EQ(Shown(), "12");
}

TEST_F(CellEntryFixture, SecuredKindChangesKeepTheUserEditing) {
  store.StoreEntry(2, 2, EntryValue::Number(5));
  store.StoreEntry(3, 3, EntryValue::Text("'label"));
  protection.SecurityFlags() = security::kKindChangeAlways;
  // A label, and a formula whose value is a text: both would make the number cell a label.
  for (const char* typed : {"abc", "+\"ab\""}) {
    SCOPED_TRACE(typed);
    // Both records are counted per pass, so they start afresh for each typed text.
    editor.seen.clear();
    screen.beeps = 0;
    // The refused text comes back for editing, and the cancel then ends the entry with the 5 still
    // in the cell.
    editor.answers = {std::string(typed), std::nullopt};
    EXPECT_FALSE(entry.EnterCell(2, 2, entry_start::kTyped, static_cast<uint8_t>(typed[0])));
    ASSERT_EQ(editor.seen.size(), 2u);
    EXPECT_EQ(editor.seen[1], (std::pair<std::string, int16_t>{typed, entry_start::kEdit}));
    EXPECT_EQ(screen.beeps, 1);
    EXPECT_TRUE(screen.messages.empty());
    EXPECT_EQ(Shown(), "5");
  }
  // Digits typed into a label cell stay a label.
  EXPECT_TRUE(Type("42", 3, 3));
  // "42" would parse as a number, but storing it as one would change the cell's kind, so it
  // becomes a label.
  EXPECT_EQ(Shown(3, 3), "'42");
}

TEST_F(CellEntryFixture, RefusedCellsShowTheirMessageBeforeEditing) {
  protection.GlobalProtection() = 1;
  EXPECT_FALSE(Type("1"));
  EXPECT_EQ(screen.messages, (std::vector<int>{21}));
  EXPECT_TRUE(editor.seen.empty());
  // Protection goes off again so that the security flag alone refuses the second entry.
  protection.GlobalProtection() = 0;
  protection.SecurityFlags() = security::kMissingAlways;
  EXPECT_FALSE(Type("1"));
  EXPECT_EQ(screen.messages.back(), 19);
}

// kFormulaAlways would refuse a formula cell, but the type-over attribute lets this one through.
// The attributes are reached through the flags word, so they are merged into it before the cell is
// added.
TEST_F(CellEntryFixture, TypingOverAFormulaOverridesIt) {
  cells::CellRecord formula = cells::testing::Number(2, 1.0, cf::kFormula);
  formula.flags = static_cast<uint16_t>(
      formula.flags | h.store.FindOrAddAttributes(attribute_bits::kAllowTypeOver, 0, 0));
  h.AppendColumn(2, {formula});
  protection.SecurityFlags() = security::kFormulaAlways;
  EXPECT_TRUE(Type("77"));
  ASSERT_TRUE(h.store.FindCell(2, 2));
  // Both flags are set: the cell remains a formula while the typed value is shown in its place.
  EXPECT_TRUE(h.store.Found().flags & cf::kOverride);
  EXPECT_TRUE(h.store.Found().flags & cf::kFormula);
  EXPECT_EQ(Shown(), "77");
  EXPECT_EQ(screen.modes, (std::vector<int>{1, 0}));  // WAIT while storing
}

}  // namespace
}  // namespace sheetrun::entry
