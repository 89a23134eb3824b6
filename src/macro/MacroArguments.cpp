/*
 * Takes macro text apart in two steps: ReadBraceItem finds where a brace item ends and what kind
 * it is, and Split cuts its argument text into pieces. Each piece loses its type suffix, if types
 * are wanted, and is kept both as written and unquoted. Both steps track double quotes in the same
 * way, so a brace or separator inside a string does not cut it. The functions keep no state
 * between calls.
 */
#include "macro/MacroArguments.h"

namespace sheetrun::macro {

namespace {

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// A beginning of `word` of at least two characters, without regard to case.
bool BeginsWord(std::string_view suffix, std::string_view word) {
  // A lone colon is too short to be a suffix and stays in the argument.
  if (suffix.size() < 2 || suffix.size() > word.size()) return false;
  for (size_t i = 0; i < suffix.size(); ++i) {
    if (Upper(suffix[i]) != word[i]) return false;
  }
  return true;
}

MacroArgument MakeArgument(std::string_view piece, bool with_types) {
  MacroArgument a;
  std::string_view written = piece;
  if (with_types) {
    // Only the last colon can start a suffix: A1:B2:VALUE gives A1:B2 as a value, while in A1:B2
    // the piece :B2 is no suffix and the range stays whole.
    const size_t colon = piece.rfind(':');
    if (colon != std::string_view::npos) {
      a.type = SuffixType(piece.substr(colon));
      if (a.type != ArgumentType::kNone) written = piece.substr(0, colon);
    }
  }
  a.written = std::string(written);
  a.text = Unquote(written);
  return a;
}

}  // namespace

ArgumentType SuffixType(std::string_view suffix) {
  if (BeginsWord(suffix, ":VALUE")) return ArgumentType::kValue;
  if (BeginsWord(suffix, ":STRING")) return ArgumentType::kString;
  return ArgumentType::kNone;
}

bool IsQuotedText(std::string_view text) {
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') return false;
  for (size_t i = 1; i + 1 < text.size(); ++i) {
    if (text[i] != '"') continue;
    // Inside, a quote must be doubled; a single one closes the string before its end.
    if (i + 2 < text.size() && text[i + 1] == '"') {
      ++i;
      continue;
    }
    return false;
  }
  return true;
}

std::string Unquote(std::string_view text) {
  if (!IsQuotedText(text)) return std::string(text);
  std::string out;
  for (size_t i = 1; i + 1 < text.size(); ++i) {
    out += text[i];
    // IsQuotedText has shown that an inner quote is followed by its double, so the second one can
    // be skipped unread.
    if (text[i] == '"') ++i;
  }
  return out;
}

char ArgumentSeparatorOf(std::string_view punctuation) {
  if (!punctuation.empty() &&
      (punctuation.front() == ',' || punctuation.front() == '.' || punctuation.front() == ';')) {
    return punctuation.front();
  }
  return ',';
}

SplitArguments Split(std::string_view text, char separator, bool with_types) {
  SplitArguments result;
  if (text.empty()) return result;
  bool quoted = false;
  int depth = 0;
  size_t start = 0;
  // The extra round at i equal to the size closes the last piece. A separator at the very end thus
  // gives an empty last argument: A1; has two.
  for (size_t i = 0; i <= text.size(); ++i) {
    const bool at_end = i == text.size();
    const char c = at_end ? '\0' : text[i];
    if (!at_end && c == '"') {
      // A doubled quote switches twice and leaves the state as it was.
      quoted = !quoted;
      continue;
    }
    if (!at_end && quoted) continue;
    if (!at_end && c == '(') {
      ++depth;
      continue;
    }
    if (!at_end && c == ')') {
      // An unmatched closing parenthesis must not take the depth below 0, or later separators
      // would no longer split.
      if (depth > 0) --depth;
      continue;
    }
    if (at_end || (depth == 0 && (c == ';' || c == separator))) {
      if (static_cast<int>(result.arguments.size()) == kMaxArguments) {
        result.too_many = true;
        return result;
      }
      result.arguments.push_back(MakeArgument(text.substr(start, i - start), with_types));
      start = i + 1;
    }
  }
  return result;
}

BraceItem ReadBraceItem(std::string_view text, size_t open) {
  BraceItem item;
  size_t i = open + 1;
  if (i < text.size() && text[i] == '}') {
    item.shape = BraceItem::Shape::kEmpty;
    item.end = i + 1;
    return item;
  }
  // Tested before the name is read, since {~} would otherwise be taken for an item named ~.
  if (i + 1 < text.size() && text[i + 1] == '}' &&
      (text[i] == '{' || text[i] == '~' || text[i] == '?')) {
    item.shape = text[i] == '?' ? BraceItem::Shape::kPause : BraceItem::Shape::kLiteral;
    item.literal = text[i];
    item.end = i + 2;
    return item;
  }
  while (i < text.size() && text[i] != ' ' && text[i] != '}') item.name += Upper(text[i++]);
  if (i < text.size() && text[i] == ' ') {
    item.has_arguments = true;
    ++i;
    bool quoted = false;
    while (i < text.size() && (quoted || text[i] != '}')) {
      if (text[i] == '"') quoted = !quoted;
      item.argument_text += text[i++];
    }
  }
  if (i >= text.size()) {
    item.shape = BraceItem::Shape::kUnterminated;
    // The end is the length of the text, so reading goes on at the next cell and not inside the
    // broken item.
    item.end = text.size();
    return item;
  }
  item.shape = BraceItem::Shape::kNamed;
  item.end = i + 1;
  return item;
}

}  // namespace sheetrun::macro
