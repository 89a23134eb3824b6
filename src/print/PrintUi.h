#pragma once
// What printing needs of the screen and the keyboard: messages, the header and footer layout of
// the panel texts, the wait for paper, the WAIT mode word and Ctrl+Break. The run's print module
// answers it over the real screen; tests record it.
#include <string>
#include <string_view>

namespace sheetrun::print {

class PrintUi {
 public:
  virtual ~PrintUi() = default;
  virtual void ShowMessageNo(int msg_no) = 0;
  // An error text ("Printer error") with the bell.
  virtual void ReportError(int err_no) = 0;
  // A header or footer laid out by the panel-text rules ("#" the page number, "@" the date, "|"
  // between the parts) in exactly `width` characters.
  virtual std::string LayHeaderLine(std::string_view text, int page_number, int width) = 0;
  // Message 233 until Enter is typed on the keyboard (other keys beep); false when Ctrl+Break
  // ended the wait.
  virtual bool WaitForPaper() = 0;
  // The WAIT mode word while a Go runs, and the mode before it afterwards.
  virtual void ShowWait(bool waiting) = 0;
  // Ctrl+Break was pressed (it stays pending until the command ends).
  virtual bool BreakPressed() = 0;
};

// The run-time words of printing: the page number ("#" in headers and footers), set to 1 by each
// Print command and by Align, and the next line's place on the page, which carries the paper's
// position from one Print command to the next.
struct PrintState {
  int page_number = 1;
  int page_line = 1;
};

}  // namespace sheetrun::print
