/*
 * Turns the text on top of the value stack into its value, trying a plain number first, then a
 * compiled expression, and the file link only when compiling fails. Expressions and links leave
 * their value above the text, which it then replaces. A return of 0 can still mean that the value
 * is ERR, while any other return leaves the stack's text as it was.
 */
#include "formula/TextEvaluator.h"

#include <cstring>

#include "formula/ValueOps.h"

namespace sheetrun::formula {

using cells::ValueLevel;
using cells::ValueType;

bool TextEvaluator::IsLinkForm(std::string_view t, std::string_view& file,
                               std::string_view& reference) {
  if (!t.empty() && t[0] == '+') t.remove_prefix(1);
  if (t.size() < 2 || t.substr(0, 2) != "<<") return false;
  size_t close = t.find(">>", 2);
  if (close == std::string_view::npos) return false;
  file = t.substr(2, close - 2);
  reference = t.substr(close + 2);
  return !file.empty() && !reference.empty();
}

int TextEvaluator::EvaluateText() {
  cells::ValueStack& s = evaluator_.Stack();
  int level = s.Top();
  if (level < 1 || !s.TopLevel().IsText()) return 1;
  text_.assign(s.TopText());
  // Replaces the text at `level` by the value on top.
  auto replace = [&] {
    ValueLevel v = s.TopLevel();
    if (v.IsText()) {
      // The text is copied out first, because the level it lies on is dropped and its area used
      // again.
      std::string value(s.TopText());
      s.SetTop(level - 1);
      ValueLevel& l = s.Push();
      l.type = ValueType::kText;
      l.start = static_cast<uint16_t>(s.RoomFor(level));
      l.word = static_cast<int16_t>(value.size());
      std::memmove(s.Area().data() + l.start, value.data(), value.size());
    } else {
      s.SetTop(level);
      s.Level(level) = v;
    }
  };
  Number n = ReadValue(text_, evaluator_.Environment().readers);
  if (!n.IsErr()) {
    ValueLevel& l = s.TopLevel();
    if (n.type == Number::Integer)
      values::SetInteger(l, n.whole);
    else if (n.type == Number::Long)
      values::SetLong(l, n.whole);
    else
      values::SetReal(l, n.real);
    return 0;
  }
  int error = compiler_.CompileText(text_, code_);
  if (error == 0) {
    // An expression too deep for the levels left gives ERR without being run.
    if (s.Top() + compiler_.Depth() > cells::ValueStack::kMaxLevel) {
      values::SetErr(s.TopLevel());
      return 0;
    }
    bool saved = evaluator_.IntegerMode();
    // The expression runs with integer mode off, whatever the caller had set, and the caller's
    // setting is put back afterwards.
    evaluator_.SetIntegerMode(false);
    evaluator_.EvaluateExpression(code_);
    evaluator_.SetIntegerMode(saved);
    replace();
    return 0;
  }
  std::string_view file, reference;
  if (IsLinkForm(text_, file, reference)) {
    std::string f(file), r(reference);
    if (link_ && s.Top() < cells::ValueStack::kMaxLevel && link_(f, r)) {
      replace();
    } else {
      // Whatever a failed hook may have pushed is dropped, so that ERR lands on the text's own
      // level.
      s.SetTop(level);
      values::SetErr(s.TopLevel());
    }
    return 0;
  }
  return error;
}

}  // namespace sheetrun::formula
