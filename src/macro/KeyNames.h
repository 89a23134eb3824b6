#pragma once
// The names macro text writes in braces: the 38 key names, which stand for a key, and the 65
// command names, which stand for a macro command. One table holds both, sorted in ascending byte
// order of the names when the program is built, so that a name is found by binary search; the
// headless key scripts read their key names from the same table.
#include <array>
#include <cstdint>
#include <string_view>

#include "screen/KeyInputCodes.h"

namespace sheetrun::macro {

// The internal numbers of the command names. They lie above every KeyCode, so a code of the
// table tells a key from a command by itself.
enum class MacroCommand : uint16_t {
  kBlank = 900,
  kBordersOff,
  kBordersOn,
  kBranch,
  kBreakOff,
  kBreakOn,
  kClose,
  kContents,
  kContext,
  kDefine,
  kDispatch,
  kEscapeOff,
  kEscapeOn,
  kFdo,
  kFileSize,
  kFoff,
  kFon,
  kFor,
  kForBreak,
  kGet,
  kGetFile,
  kGetLabel,
  kGetNumber,
  kGetPos,
  kGraphOff,
  kGraphOn,
  kHelpTable,
  kIf,
  kIndicate,
  kLet,
  kLook,
  kMacSub,
  kMenuBranch,
  kMenuCall,
  kOnError,
  kOpen,
  kPanelOff,
  kPanelOn,
  kPut,
  kQuit,
  kRead,
  kReadLn,
  kRecalc,
  kRecalcCol,
  kRestart,
  kRestrict,
  kReturn,
  kSaveOvrOff,
  kSaveOvrOn,
  kSetBorder,
  kSetBotLine,
  kSetPos,
  kSetTitle,
  kSlashOff,
  kSlashOn,
  kSystem,
  kWait,
  kWindowsOff,
  kWindowsOn,
  kQsfCompatibleOff,
  kQsfCompatibleOn,
  kWrite,
  kWriteLn,
  // The drill-down words, which are not names of the key-name table (see ExtraCommandNames).
  kDrillDownTable,
  kDrillDownOn,
  kDrillDownControl,
  kDrillDownOff,
};

inline constexpr uint16_t kFirstCommandCode = static_cast<uint16_t>(MacroCommand::kBlank);
inline constexpr int kCommandNameCount =
    static_cast<int>(MacroCommand::kWriteLn) - kFirstCommandCode + 1;
inline constexpr int kKeyNameCount = 38;
inline constexpr int kTableSize = 103;
inline constexpr int kMaxNameLength = 16;
// Every code a command can have, the drill-down words included.
inline constexpr int kAllCommandCount =
    static_cast<int>(MacroCommand::kDrillDownOff) - kFirstCommandCode + 1;

struct KeyNameEntry {
  std::string_view name;
  bool takes_count = false;  // {NAME n} repeats the key
  uint16_t code = 0;         // a KeyCode, or a MacroCommand

  constexpr bool IsCommand() const { return code >= kFirstCommandCode; }
  constexpr MacroCommand Command() const { return static_cast<MacroCommand>(code); }
};

// The table in ascending byte order of the names.
const std::array<KeyNameEntry, kTableSize>& KeyNameTable();

// Exact, length-sensitive search for an upper-case name; nullptr when it is no name of the table.
const KeyNameEntry* FindKeyName(std::string_view name);

// The words that carry the four internal drill-down commands of the macro layer: set the table,
// start the mode, start it under macro control, end it. They are looked for only when a name is
// not in the table, so the table stays as delivered.
const KeyNameEntry* FindExtraCommandName(std::string_view name);

// The name {GET} writes for a key: the first entry in table order with the key's code, one-letter
// names skipped; empty when the key has no name.
std::string_view NameOfKey(screen::KeyCode code);

// The name of a command code (for messages such as "Unsupported macro command: ").
std::string_view NameOfCommand(MacroCommand command);

}  // namespace sheetrun::macro
