#pragma once
// Lines and pages on the open destination: each line with its line end and counted on the page,
// blank lines, headers and footers inside the margins, the top of a page and the move to the
// next one. The first failure is reported once ("Printer error") and every later step is
// skipped.
#include <string>
#include <string_view>

#include "print/PrintOutput.h"
#include "print/PrintSettings.h"
#include "print/PrintUi.h"

namespace sheetrun::print {

class PageWriter {
 public:
  static constexpr int kPrinterError = 29;  // "Printer error"

  PageWriter(const PrintSettings& settings, PrintState& state, PrintOutput& output, PrintUi& ui)
      : settings_(settings), state_(state), output_(output), ui_(ui) {}

  bool Failed() const { return failed_; }
  int PageLine() const { return state_.page_line; }
  PrintOutput& Output() { return output_; }

  // The bytes unchanged; false (after the message) when they did not go.
  bool Send(std::string_view bytes);
  // A setup string, expanded; none goes to a print file unless `to_print_file`.
  bool SendSetup(std::string_view text, bool to_print_file = false);
  // One line: trailing blanks dropped, a carriage return, a line feed when AutoLineFeed is set;
  // body lines take a second line under DoubleSpace.
  bool EmitLine(std::string_view line, bool body = false);
  bool BlankLines(int count);
  // A header or footer in the width between the margins, the left margin in front.
  bool HeaderFooterLine(std::string_view text);
  bool PageTop();
  bool NewPage();
  // The Line item: the header at the top of a page, then one empty line.
  bool LineItem();
  // The page is full: no body row fits before the footer.
  bool PageFull() const;
  // A failure that is not the output's (Ctrl+Break): later steps are skipped, nothing is shown.
  void Abandon() { failed_ = true; }

 private:
  bool Fail();

  const PrintSettings& settings_;
  PrintState& state_;
  PrintOutput& output_;
  PrintUi& ui_;
  bool failed_ = false;
};

}  // namespace sheetrun::print
