/*
 * Builds the table of brace names at compile time and looks names up in it, or finds the name for
 * a code. The hand-written list is sorted into kTable, and the static assertions then check the
 * order, spelling and counts that the searches depend on. Lookups by name halve the sorted range,
 * while lookups by code walk the table from its start, so table order decides which of several
 * names for one code is returned. The drill-down words have a small table of their own, which a
 * caller must ask for separately. The tables are constant, so the pointers handed out stay valid
 * for the whole run.
 */
#include "macro/KeyNames.h"

#include <algorithm>

namespace sheetrun::macro {

namespace {

using C = MacroCommand;

constexpr KeyNameEntry Key(std::string_view name, screen::KeyCode code, bool count) {
  return {name, count, code};
}
// A command's code is its enum value, 900 or more, and that alone makes IsCommand true. Commands
// never take a repeat count, so the flag is false.
constexpr KeyNameEntry Cmd(std::string_view name, MacroCommand command) {
  return {name, false, static_cast<uint16_t>(command)};
}

// The names as the manual lists them, keys first; not in byte order (QSFCOMPATIBLE... comes
// after WINDOWSON there), so the table is sorted below.
constexpr std::array<KeyNameEntry, kTableSize> kListed = {{
    Key("ABS", 462, false),
    Key("BACKSPACE", 8, true),
    Key("BS", 8, true),
    Key("BEEP", 7, true),
    Key("BIGLEFT", 415, true),
    Key("BTAB", 415, true),
    Key("BIGRIGHT", 9, true),
    Key("TAB", 9, true),
    Key("BREAK", 3, false),
    Key("CALC", 467, true),
    Key("D", 480, true),
    Key("DOWN", 480, true),
    Key("DEL", 483, true),
    Key("DELETE", 483, true),
    Key("EDIT", 460, false),
    Key("END", 479, true),
    Key("ESC", 27, true),
    Key("ESCAPE", 27, true),
    Key("GOTO", 463, false),
    Key("GRAPH", 468, false),
    Key("HELP", 459, false),
    Key("HOME", 471, true),
    Key("INS", 482, false),
    Key("INSERT", 482, false),
    Key("L", 475, true),
    Key("LEFT", 475, true),
    Key("MENU", 47, false),
    Key("NAME", 461, false),
    Key("PGDN", 481, true),
    Key("PGUP", 473, true),
    Key("QUERY", 465, true),
    Key("R", 477, true),
    Key("RIGHT", 477, true),
    Key("RET", 13, true),
    Key("TABLE", 466, false),
    Key("U", 472, true),
    Key("UP", 472, true),
    Key("WINDOW", 464, false),
    Cmd("BLANK", C::kBlank),
    Cmd("BORDERSOFF", C::kBordersOff),
    Cmd("BORDERSON", C::kBordersOn),
    Cmd("BRANCH", C::kBranch),
    Cmd("BREAKOFF", C::kBreakOff),
    Cmd("BREAKON", C::kBreakOn),
    Cmd("CLOSE", C::kClose),
    Cmd("CONTENTS", C::kContents),
    Cmd("CONTEXT", C::kContext),
    Cmd("DEFINE", C::kDefine),
    Cmd("DISPATCH", C::kDispatch),
    Cmd("ESCAPEOFF", C::kEscapeOff),
    Cmd("ESCAPEON", C::kEscapeOn),
    Cmd("FDO", C::kFdo),
    Cmd("FILESIZE", C::kFileSize),
    Cmd("FOFF", C::kFoff),
    Cmd("FON", C::kFon),
    Cmd("FOR", C::kFor),
    Cmd("FORBREAK", C::kForBreak),
    // The frame words are the border words under another name.
    Cmd("FRAMEOFF", C::kBordersOff),
    Cmd("FRAMEON", C::kBordersOn),
    Cmd("GET", C::kGet),
    Cmd("GETFILE", C::kGetFile),
    Cmd("GETLABEL", C::kGetLabel),
    Cmd("GETNUMBER", C::kGetNumber),
    Cmd("GETPOS", C::kGetPos),
    Cmd("GRAPHOFF", C::kGraphOff),
    Cmd("GRAPHON", C::kGraphOn),
    Cmd("HELPTABLE", C::kHelpTable),
    Cmd("IF", C::kIf),
    Cmd("INDICATE", C::kIndicate),
    Cmd("LET", C::kLet),
    Cmd("LOOK", C::kLook),
    Cmd("MACSUB", C::kMacSub),
    Cmd("MENUBRANCH", C::kMenuBranch),
    Cmd("MENUCALL", C::kMenuCall),
    Cmd("ONERROR", C::kOnError),
    Cmd("OPEN", C::kOpen),
    Cmd("PANELOFF", C::kPanelOff),
    Cmd("PANELON", C::kPanelOn),
    Cmd("PUT", C::kPut),
    Cmd("QUIT", C::kQuit),
    Cmd("READ", C::kRead),
    Cmd("READLN", C::kReadLn),
    Cmd("RECALC", C::kRecalc),
    Cmd("RECALCCOL", C::kRecalcCol),
    Cmd("RESTART", C::kRestart),
    Cmd("RESTRICT", C::kRestrict),
    Cmd("RETURN", C::kReturn),
    Cmd("SAVEOVROFF", C::kSaveOvrOff),
    Cmd("SAVEOVRON", C::kSaveOvrOn),
    Cmd("SETBORDER", C::kSetBorder),
    Cmd("SETBOTLINE", C::kSetBotLine),
    Cmd("SETPOS", C::kSetPos),
    Cmd("SETTITLE", C::kSetTitle),
    Cmd("SLASHOFF", C::kSlashOff),
    Cmd("SLASHON", C::kSlashOn),
    Cmd("SYSTEM", C::kSystem),
    Cmd("WAIT", C::kWait),
    Cmd("WINDOWSOFF", C::kWindowsOff),
    Cmd("WINDOWSON", C::kWindowsOn),
    Cmd("QSFCOMPATIBLEOFF", C::kQsfCompatibleOff),
    Cmd("QSFCOMPATIBLEON", C::kQsfCompatibleOn),
    Cmd("WRITE", C::kWrite),
    Cmd("WRITELN", C::kWriteLn),
}};

// This list is not sorted by the program: a new word must be put in at its place in byte order, or
// the assertion below stops the build.
constexpr std::array<KeyNameEntry, 4> kExtraNames = {{
    Cmd("DRILLDOWNCONTROL", C::kDrillDownControl),
    Cmd("DRILLDOWNOFF", C::kDrillDownOff),
    Cmd("DRILLDOWNON", C::kDrillDownOn),
    Cmd("DRILLDOWNTABLE", C::kDrillDownTable),
}};

// Byte by byte as unsigned characters; a name that is a beginning of another sorts before it.
constexpr bool ByteLess(std::string_view a, std::string_view b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    // Plain char may be signed, which would put bytes above 127 before the letters.
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

// Works on its own copy of the list, so kListed can stay in the order of the manual. It must
// remain usable at compile time, because kTable is a constexpr value.
constexpr std::array<KeyNameEntry, kTableSize> Sorted(std::array<KeyNameEntry, kTableSize> t) {
  std::sort(t.begin(), t.end(),
            [](const KeyNameEntry& a, const KeyNameEntry& b) { return ByteLess(a.name, b.name); });
  return t;
}

constexpr std::array<KeyNameEntry, kTableSize> kTable = Sorted(kListed);

template <size_t N>
constexpr bool StrictlyAscending(const std::array<KeyNameEntry, N>& t) {
  // Comparing neighbours is enough, since equal names stand side by side after sorting. ByteLess
  // is false for equal names, so a duplicate fails here just as a wrong order does.
  for (size_t i = 1; i < N; ++i) {
    if (!ByteLess(t[i - 1].name, t[i].name)) return false;
  }
  return true;
}

// ReadBraceItem turns a name into upper case and Search compares exactly, so an entry with a
// lower-case letter could never be found from macro text.
template <size_t N>
constexpr bool NamesAreUpperCaseWords(const std::array<KeyNameEntry, N>& t) {
  for (const KeyNameEntry& e : t) {
    if (e.name.empty() || e.name.size() > static_cast<size_t>(kMaxNameLength)) return false;
    for (char c : e.name) {
      if (c < 'A' || c > 'Z') return false;
    }
  }
  return true;
}

constexpr int CountKeys(const std::array<KeyNameEntry, kTableSize>& t) {
  int n = 0;
  for (const KeyNameEntry& e : t) n += e.IsCommand() ? 0 : 1;
  return n;
}

// Every command code but the drill-down words appears in the table (the frame words twice).
constexpr bool EveryCommandListed(const std::array<KeyNameEntry, kTableSize>& t) {
  // Runs over the codes 900 to 962, which are 63 commands. The two frame words share codes with
  // the border words, and so the table has 65 command names.
  for (int code = kFirstCommandCode; code < kFirstCommandCode + kCommandNameCount; ++code) {
    bool found = false;
    for (const KeyNameEntry& e : t) found = found || e.code == code;
    if (!found) return false;
  }
  return true;
}

static_assert(StrictlyAscending(kTable), "two key names are the same");
static_assert(NamesAreUpperCaseWords(kTable), "a key name is not 1 to 16 upper-case letters");
static_assert(CountKeys(kTable) == kKeyNameCount, "38 of the names are key names");
static_assert(kTableSize - CountKeys(kTable) == 65, "65 of the names are command names");
static_assert(EveryCommandListed(kTable), "a command has no name");
static_assert(StrictlyAscending(kExtraNames) && NamesAreUpperCaseWords(kExtraNames));
static_assert(ByteLess("A", "AB") && ByteLess("AB", "B") && !ByteLess("B", "B"));

// Finds the first entry that is not below the name, then tests it for equality. For DRILLDOWNON
// among the four extra words, middle is 2 and high becomes 2, then middle is 1 and low becomes 2,
// which is the match.
template <size_t N>
const KeyNameEntry* Search(const std::array<KeyNameEntry, N>& t, std::string_view name) {
  size_t low = 0;
  size_t high = N;
  // Entries before low sort below the name, and entries from high on do not. The range shrinks on
  // each pass, so the loop ends with low equal to high.
  while (low < high) {
    const size_t middle = low + (high - low) / 2;
    if (ByteLess(t[middle].name, name)) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  // When the name sorts after the whole table, low equals N, so the bound must be tested before
  // the entry is read.
  return low < N && t[low].name == name ? &t[low] : nullptr;
}

}  // namespace

const std::array<KeyNameEntry, kTableSize>& KeyNameTable() {
  return kTable;
}

const KeyNameEntry* FindKeyName(std::string_view name) {
  return Search(kTable, name);
}

const KeyNameEntry* FindExtraCommandName(std::string_view name) {
  return Search(kExtraNames, name);
}

// Code 480 gives DOWN, because D is skipped, and code 9 gives BIGRIGHT, which sorts before TAB.
// Adding another name for a key can therefore change the name returned here.
std::string_view NameOfKey(screen::KeyCode code) {
  for (const KeyNameEntry& e : kTable) {
    if (!e.IsCommand() && e.code == code && e.name.size() > 1) return e.name;
  }
  return {};
}

std::string_view NameOfCommand(MacroCommand command) {
  const auto code = static_cast<uint16_t>(command);
  // For a code with two names the earlier one wins, so kBordersOff gives BORDERSOFF and not
  // FRAMEOFF. Codes of the drill-down words are not in this table and fall through to the second
  // loop.
  for (const KeyNameEntry& e : kTable) {
    if (e.code == code) return e.name;
  }
  for (const KeyNameEntry& e : kExtraNames) {
    if (e.code == code) return e.name;
  }
  // Reached only by a value that neither table holds.
  return {};
}

}  // namespace sheetrun::macro
