#pragma once
// The Graph menu's prompts, menus and choosers over the run's screen: the menus of the program,
// range pointing of cell entry, the line editor, the shared name chooser for named graphs, and the
// format menu through a hook of its owner.
#include <functional>

#include "app/EntryModule.h"
#include "commands/ChooseName.h"
#include "graph/GraphMenu.h"
#include "screen/KeyInput.h"
#include "screen/KeyInputBell.h"
#include "screen/Menu.h"
#include "screen/MessageDisplay.h"
#include "screen/Prompt.h"
#include "screen/WorksheetDisplay.h"

namespace sheetrun::app {

class GraphMenuScreen : public graph::GraphMenuUi {
 public:
  struct Parts {
    screen::Menus& menus;
    screen::Prompts& prompts;
    screen::KeyInput& keys;
    screen::ErrorBell& bell;
    screen::MessageDisplay& messages;
    screen::WorksheetDisplay& display;
    EntryModule& entry;
  };

  explicit GraphMenuScreen(const Parts& parts)
      : p_(parts), chooser_(parts.entry.names, parts.entry.command_screen) {}

  // The format menu over a scale's words; until a run connects it, the item says "Not currently
  // implemented.".
  std::function<bool(graph::ScaleFormat& format)> choose_format;

  int ShowMenu(int menu_no) override;
  bool PointRange(int msg_no, const cells::CellRange* start, cells::CellRange& range) override;
  std::string MessageText(int msg_no) override { return p_.prompts.MessageText(msg_no); }
  bool EditText(const std::string& prompt, std::string& text) override;
  bool PromptNumber(int msg_no, double& value) override;
  bool PromptNumberInRange(int msg_no, int lowest, int highest, int16_t& value) override;
  bool PromptYesNo(int msg_no, int16_t& word) override;
  std::optional<std::string> ChooseGraphName(int msg_no) override;
  bool EditName(int msg_no, std::string& name) override;
  bool ChooseFormat(graph::ScaleFormat& format) override;
  void Beep() override { p_.bell.ErrorBeep(); }
  void ShowErrorText(int err_no) override { p_.entry.command_screen.ShowErrorText(err_no); }

 private:
  static constexpr int kNotImplementedMsg = 109;

  Parts p_;
  commands::NameChooser chooser_;
};

}  // namespace sheetrun::app
