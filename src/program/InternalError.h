#pragma once
// An internal consistency failure: the program shows "Internal error: SOURCE WHERE" and ends
// through EndProgram. Low layers throw it instead of writing past a fixed buffer or stack; the
// start-up code catches it, shows the text and ends in order.
#include <stdexcept>
#include <string>
#include <string_view>

namespace sheetrun::program {

class InternalError : public std::runtime_error {
 public:
  // source: the module's name (e.g. "TEXTBLD"); where: the routine's name or a line number.
  InternalError(std::string_view source, std::string_view where)
      : std::runtime_error(Compose(source, where)), source_(source), where_(where) {}

  const std::string& Source() const { return source_; }
  const std::string& Where() const { return where_; }

 private:
  static std::string Compose(std::string_view source, std::string_view where) {
    std::string text = "Internal error";
    text += ": ";
    text += source;
    text += ' ';
    text += where;
    return text;
  }

  std::string source_;
  std::string where_;
};

}  // namespace sheetrun::program
