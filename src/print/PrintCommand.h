#pragma once
// The Print command: the destination (Printer or File), then the print menu with Range, Line,
// Page, Options, Clear, Align, Go and Quit on the open destination, until Quit, Esc or a
// failure; the destination is closed when the menu is left. Esc goes back to the choice of
// destination, so several prints can go to one file or onto continuous pages.
#include <functional>

#include "print/Destinations.h"
#include "print/PageWriter.h"
#include "print/PrintCommandUi.h"
#include "print/PrintRow.h"
#include "print/PrintSettings.h"
#include "program/SettingsBlock.h"

namespace sheetrun::print {

class PrintCommand {
 public:
  using ViewOf = std::function<SheetView()>;

  PrintCommand(PrintSettings& settings, const program::SettingsBlock& block, PrintState& state,
               PrintCommandUi& ui, Destinations& destinations, ViewOf view)
      : settings_(settings),
        block_(block),
        state_(state),
        ui_(ui),
        destinations_(destinations),
        view_(std::move(view)) {}

  // What the command leaves for the main menu: 0 when Esc left the choice of destination, above
  // 0 when it ran, below 0 for Ctrl+Break.
  int Run();

 private:
  // Menu 31 on an open destination: its last choice (8 Quit, 0 Esc), or kFailed.
  static constexpr int kFailed = -100;
  int PrintMenu(PageWriter& writer);
  void ChooseRange();
  void OptionsMenu();
  void MarginsMenu();
  void BordersMenu();
  void OtherMenu();
  void ClearMenu();
  void PromptSlot(int msg_no, int slot);
  void PromptWord(int msg_no, int lowest, int highest, int offset);

  PrintSettings& settings_;
  const program::SettingsBlock& block_;
  PrintState& state_;
  PrintCommandUi& ui_;
  Destinations& destinations_;
  ViewOf view_;
};

}  // namespace sheetrun::print
