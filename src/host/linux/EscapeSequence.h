#pragma once
// The escape sequences of modified and function keys that a terminfo entry may not list (tmux
// under TERM=screen, a terminal that claims to be xterm but sends rxvt's Ctrl keys, a sequence
// split by a slow link), read after the Escape that curses handed over on its own. Without this
// their bytes would arrive as Alt+[ and typed characters.
#include <optional>
#include <string_view>

#include "host/linux/KeyTranslation.h"

namespace sheetrun::host {

enum class SequenceState {
  kIncomplete,  // more bytes may follow
  kComplete,    // a whole control sequence
  kNone,        // the bytes begin no sequence
};

// bytes: what followed the Escape ("[1;5D", "OP", "[97;3u").
SequenceState ScanEscapeSequence(std::string_view bytes);
// The key of a complete sequence; nothing for sequences of no PC key.
std::optional<TerminalKey> KeyOfEscapeSequence(std::string_view bytes);

}  // namespace sheetrun::host
