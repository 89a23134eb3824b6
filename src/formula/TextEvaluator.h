#pragma once
// Typed text to a value: a plain number is read directly, anything else is compiled into an
// expression and run at once. A text of the file-link form (+<<file>>reference) is handed to the
// link hook, which the worksheet-files layer fills in.
#include <functional>
#include <string_view>
#include <vector>

#include "formula/Compiler.h"
#include "formula/Evaluator.h"

namespace sheetrun::formula {

class TextEvaluator {
 public:
  // Pushes the value of `reference` in the worksheet file `file`; false when the file does not
  // exist or cannot be read (the value is then ERR).
  using LinkHook = std::function<bool(std::string_view file, std::string_view reference)>;

  TextEvaluator(Evaluator& evaluator, Compiler& compiler)
      : evaluator_(evaluator), compiler_(compiler) {}

  // The top of the value stack is a Text; it is replaced by its value. Returns 0, or the
  // 1-based position at which reading stopped (the text then stays in place).
  int EvaluateText();

  void SetLinkHook(LinkHook hook) { link_ = std::move(hook); }

  // Splits a text of the file-link form into its file and reference.
  static bool IsLinkForm(std::string_view text, std::string_view& file,
                         std::string_view& reference);

 private:
  Evaluator& evaluator_;
  Compiler& compiler_;
  LinkHook link_;
  std::vector<uint8_t> code_;
  std::string text_;
};

}  // namespace sheetrun::formula
