#pragma once
// Worksheet Global Default Printer: the default margins, page length and setup string (each
// also made the current one), line feeds after returns, the wait for paper, and the Interface
// menu that builds the printer device text, with a serial port's speed, parity, data bits and
// stop bits.
#include "print/PrintCommandUi.h"
#include "print/PrintSettings.h"
#include "program/SettingsBlock.h"

namespace sheetrun::print {

class PrinterDefaults {
 public:
  PrinterDefaults(PrintSettings& settings, program::SettingsBlock& block, PrintCommandUi& ui)
      : settings_(settings), block_(block), ui_(ui) {}

  // 0 when Esc left the menu, above 0 after Quit or a chosen interface, below 0 for Ctrl+Break.
  int Run();

 private:
  // Menu 88; false when it was left with Esc.
  bool InterfaceMenu();
  // Menu 89 until a speed is chosen; 0 when it was left with Esc.
  int SerialMenu();
  void PromptDefault(int msg_no, int lowest, int highest, int default_offset, int offset);
  std::string DefaultPrompt(int msg_no);

  PrintSettings& settings_;
  program::SettingsBlock& block_;
  PrintCommandUi& ui_;
};

}  // namespace sheetrun::print
