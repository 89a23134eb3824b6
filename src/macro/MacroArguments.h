#pragma once
// The text of a brace item split into its arguments: at ";" or the argument separator, never inside
// double quotes or parentheses; each argument with its type suffix (":VALUE", ":STRING" or a
// beginning of two or more characters of them) taken off, and its enclosing quotes taken off
// where a command reads it as text. At most eight arguments.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sheetrun::macro {

inline constexpr int kMaxArguments = 8;

enum class ArgumentType : uint8_t { kNone, kValue, kString };

struct MacroArgument {
  std::string written;  // as written, without the type suffix
  std::string text;     // the same without enclosing quotes (doubled quotes made single)
  ArgumentType type = ArgumentType::kNone;
};

struct SplitArguments {
  std::vector<MacroArgument> arguments;
  bool too_many = false;  // a ninth argument
};

// An empty text has no arguments. With with_types off the ":" parts stay in the arguments (the
// texts a subroutine call passes, whose types are {DEFINE}'s own).
SplitArguments Split(std::string_view text, char separator, bool with_types = true);

// The type a suffix from the last ":" on gives; kNone when it is no suffix.
ArgumentType SuffixType(std::string_view suffix);

// True when the whole text is one double-quoted string (its inner quotes doubled).
bool IsQuotedText(std::string_view text);
// The text without its enclosing quotes and with doubled quotes made single; any other text as
// it is.
std::string Unquote(std::string_view text);

// The argument separator of the international punctuation setting: its first character when that
// is one a separator can be, else the comma.
char ArgumentSeparatorOf(std::string_view punctuation);

// The parts of a brace item after its "{".
struct BraceItem {
  enum class Shape { kEmpty, kLiteral, kPause, kNamed, kUnterminated };
  Shape shape = Shape::kEmpty;
  char literal = 0;            // kLiteral: "{" or "~"
  std::string name;            // kNamed: upper-cased
  std::string argument_text;   // kNamed: the text after the first space, up to the "}"
  bool has_arguments = false;  // a space followed the name
  size_t end = 0;              // the position after the "}"
};

// Reads the brace item whose "{" is at `open`.
BraceItem ReadBraceItem(std::string_view text, size_t open);

}  // namespace sheetrun::macro
