/*
 * Turns text into lines and pages for the open destination. Everything goes out through Send, and
 * the first refusal sets failed_, after which later calls send nothing. EmitLine alone moves
 * page_line forward, and that count lives in the shared PrintState, so a new writer carries on
 * where the last one stopped.
 */
#include "print/PageWriter.h"

#include <algorithm>

#include "print/SetupCodes.h"
#include "program/StateImage.h"

namespace sheetrun::print {

using program::StringSlots;

bool PageWriter::Fail() {
  // A wait that Ctrl+Break ended is no fault of the printer's.
  if (!failed_ && !ui_.BreakPressed()) ui_.ReportError(kPrinterError);
  failed_ = true;
  return false;
}

bool PageWriter::Send(std::string_view bytes) {
  if (failed_) return false;
  if (bytes.empty()) return true;
  return output_.Send(bytes) || Fail();
}

bool PageWriter::SendSetup(std::string_view text, bool to_print_file) {
  if (failed_) return false;
  if (output_.IsPrintFile() && !to_print_file) return true;
  return Send(ExpandCodes(text));
}

bool PageWriter::EmitLine(std::string_view line, bool body) {
  if (failed_) return false;
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  std::string bytes(line);
  bytes += '\r';
  if (settings_.AutoLineFeed()) bytes += '\n';
  const bool doubled = body && settings_.DoubleSpace();
  if (doubled) bytes += '\n';
  if (!Send(bytes)) return false;
  if (doubled) ++state_.page_line;
  // On 66-line paper the 66th line leaves page_line at 67; the next line takes it back to 1 and
  // then counts itself, giving 2.
  if (state_.page_line > settings_.PageLength()) state_.page_line -= settings_.PageLength();
  ++state_.page_line;
  return true;
}

bool PageWriter::BlankLines(int count) {
  for (int n = 0; n < count; ++n) {
    if (!EmitLine({})) return false;
  }
  return !failed_;
}

bool PageWriter::HeaderFooterLine(std::string_view text) {
  if (failed_) return false;
  const int width = settings_.RightMargin() - settings_.LeftMargin();
  std::string line(static_cast<size_t>(std::max(settings_.LeftMargin(), 0)), ' ');
  // With no width left the text is dropped, but a line still goes out and is counted.
  if (width > 0) line += ui_.LayHeaderLine(text, state_.page_number, width);
  return EmitLine(line);
}

bool PageWriter::PageTop() {
  return BlankLines(settings_.TopMargin()) &&
         SendSetup(settings_.Text(StringSlots::kHeaderSetup)) &&
         HeaderFooterLine(settings_.Text(StringSlots::kHeaderLine)) &&
         SendSetup(settings_.Text(StringSlots::kBodySetup)) && BlankLines(2);
}

bool PageWriter::PageFull() const {
  return state_.page_line > settings_.PageLength() - settings_.BottomMargin() - 3;
}

bool PageWriter::NewPage() {
  if (failed_) return false;
  const int length = settings_.PageLength();
  if (settings_.Formatted()) {
    if (!BlankLines(length - state_.page_line - settings_.BottomMargin())) return false;
    if (!SendSetup(settings_.Text(StringSlots::kFooterSetup)) ||
        !HeaderFooterLine(settings_.Text(StringSlots::kFooterLine))) {
      return false;
    }
    ++state_.page_number;
  }
  if ((settings_.Formatted() || length != 1) && state_.page_line != 1) {
    if (!BlankLines(length - state_.page_line + 1)) return false;
  }
  state_.page_line = 1;
  if (settings_.WaitForPaper() && !ui_.WaitForPaper()) {
    // Set directly and not through Fail, so no printer error is shown.
    failed_ = true;
    return false;
  }
  return true;
}

bool PageWriter::LineItem() {
  if (settings_.Formatted() && state_.page_line == 1 &&
      !HeaderFooterLine(settings_.Text(StringSlots::kHeaderLine))) {
    return false;
  }
  return EmitLine({});
}

}  // namespace sheetrun::print
