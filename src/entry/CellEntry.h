#pragma once
// Cell entry: what the user types at the cell pointer becomes a stored label or number. The first
// character decides between the two; a typed formula is evaluated once and only its value is
// stored. The entry is checked before editing starts and again when it is stored.
#include <cstdint>
#include <string>
#include <string_view>

#include "entry/EntryValue.h"
#include "entry/StoreEntry.h"

namespace sheetrun::entry {

// How an entry begins (the line editor's start words).
namespace entry_start {
inline constexpr int16_t kTyped = 0;       // a typed first character: CurrentKey
inline constexpr int16_t kEdit = -44;      // F2: the cell's contents are edited
inline constexpr int16_t kEditBare = -43;  // a label without its prefix, overwrite, cursor first
}  // namespace entry_start

// The line editor as entry uses it: edits the text in place and returns the edit result (0 Enter
// with a text, 1 Enter on an empty text, -1 cancelled). A pointer key that ended the edit is
// handed back to the key reader, so that it is executed next.
class EntryEditor {
 public:
  virtual ~EntryEditor() = default;
  virtual int16_t EditEntry(std::string& text, int16_t start, bool in_cell) = 0;
  virtual void SetOverwriteMode(bool on) = 0;
  // A key handed back by the editor is dropped (the entry goes on being edited instead).
  virtual void CancelKeyRepeat() = 0;
};

// The formula engine's evaluation of a typed text.
class EntryEvaluator {
 public:
  virtual ~EntryEvaluator() = default;
  // False when the text does not parse.
  virtual bool Evaluate(std::string_view text, EntryValue& value) = 0;
  // A number as the edit line shows it (general format).
  virtual std::string GeneralText(double value) = 0;
  // A number as an edit of its cell starts with it: every digit it needs to read back as the
  // same number, so that an edit left as it is never changes the value.
  virtual std::string EditText(double value) = 0;
};

// The screen and the rest of the program around an entry.
class EntryScreen {
 public:
  virtual ~EntryScreen() = default;
  virtual void ErrorBeep() = 0;
  virtual void ShowMessageNo(int msg_no) = 0;
  virtual int ModeNo() const = 0;
  virtual void SetMode(int mode_no) = 0;
  // The cell's row and the cell line are drawn again.
  virtual void RedrawCell(int column, int row) = 0;
  // Recalculation when automatic, otherwise the CALC indicator.
  virtual void RecalcIfAutomatic() = 0;
  // The window's global FormatWordA, for cells that use the global format.
  virtual uint16_t GlobalFormatA() const { return 0; }
};

// What became of an entry typed whole (EnterText): stored, or refused with the message number of
// the refusal (0: the text is not a valid entry for the cell).
struct TypedEntry {
  bool stored = false;
  int refused_msg = 0;
};

struct EntrySettings {
  char default_label_prefix = '\'';  // apostrophe, double quote or "^"
  bool in_cell_editing = false;
  char currency_symbol = '$';
};

class CellEntry {
 public:
  static constexpr int kWaitMode = 1;

  CellEntry(EntryStore& store, EntryEditor& editor, EntryEvaluator& evaluator, EntryScreen& screen)
      : store_(store), editor_(editor), evaluator_(evaluator), screen_(screen) {}

  EntrySettings settings;

  // Any prefix other than the three that a label can be given at start-up becomes the apostrophe.
  void SetDefaultLabelPrefix(char c) {
    settings.default_label_prefix = (c == '\'' || c == '"' || c == '^') ? c : '\'';
  }

  // Edits and stores the entry for the cell at (column, row). For start 0, first_key is the
  // typed character. True when something was stored.
  bool EnterCell(int column, int row, int16_t start, uint8_t first_key = 0);

  // A whole entry as the user would type it, without the line editor (a batch run's --set): the
  // same checks and storing as EnterCell, but a text that EnterCell would send back to the editor
  // is refused instead.
  TypedEntry EnterText(int column, int row, std::string_view text);

  // An entry is a value when it begins with a digit, the currency symbol or one of ".+-$(,#@".
  bool StartsValue(std::string_view text) const;

 private:
  // What a cell allows its entry to become.
  struct Decision {
    bool kind_change_allowed = true;
    bool number_cell = false;
    bool yes_no = false;
    bool test_number = true;
  };
  Decision Decide(int column, int row, const EntryCell& cell, const ProtectionWords& words);
  // The value of the text; false when the cell refuses it as it stands.
  bool ValueOf(const std::string& text, const Decision& decision, EntryValue& value);
  // Stores the value (a label given its prefix), shows a refusal when asked, redraws and
  // recalculates.
  StoreOutcome Store(int column, int row, EntryValue& value, char remembered_prefix, int16_t start,
                     bool show_refusal);
  std::string InitialText(int column, int row, const EntryCell& cell, int16_t start,
                          uint8_t first_key, char& remembered_prefix);
  bool HasYesNoFormat(int column, int row, const EntryCell& cell);

  EntryStore& store_;
  EntryEditor& editor_;
  EntryEvaluator& evaluator_;
  EntryScreen& screen_;
};

}  // namespace sheetrun::entry
