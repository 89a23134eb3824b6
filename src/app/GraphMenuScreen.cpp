/*
 * Turns the requests of the graph dialogue into calls on the run's menus, prompts and choosers,
 * and reduces most outcomes to true for accepted and false for given up. The methods that prompt
 * redraw the control panel before they return, whatever the answer was.
 */
#include "app/GraphMenuScreen.h"

namespace sheetrun::app {

int GraphMenuScreen::ShowMenu(int menu_no) {
  p_.menus.current_menu_no = static_cast<int16_t>(menu_no);
  p_.menus.ShowMenu();
  return p_.menus.menu_choice;
}

bool GraphMenuScreen::PointRange(int msg_no, const cells::CellRange* start,
                                 cells::CellRange& range) {
  if (!p_.entry.PointRange(msg_no, start)) return false;
  // Pointing leaves its result as the store's current range. It is copied out only on success, so
  // a cancelled pointing keeps the caller's range.
  range = p_.entry.parts_.store.CurrentRange();
  return true;
}

bool GraphMenuScreen::EditText(const std::string& prompt, std::string& text) {
  const int16_t result =
      p_.prompts.PromptTextWith(prompt, screen::edit_start::kEditDefault, text, text);
  p_.display.DrawControlPanel();
  return result != screen::kEditCancelled;
}

bool GraphMenuScreen::PromptNumber(int msg_no, double& value) {
  const int16_t result = p_.prompts.PromptNumber(msg_no, value);
  p_.display.DrawControlPanel();
  return result == 0;
}

bool GraphMenuScreen::PromptNumberInRange(int msg_no, int lowest, int highest, int16_t& value) {
  const int16_t result = p_.prompts.PromptNumberInRange(msg_no, lowest, highest, value);
  p_.display.DrawControlPanel();
  return result == 0;
}

bool GraphMenuScreen::PromptYesNo(int msg_no, int16_t& word) {
  p_.prompts.PromptYesNo(msg_no, word);
  p_.display.DrawControlPanel();
  // The answer's word does not tell a cancelled prompt from a given one; the last key does, so
  // nothing before this test may read another key.
  return p_.keys.current_key != screen::key::kEsc && p_.keys.current_key != screen::key::kBreak;
}

std::optional<std::string> GraphMenuScreen::ChooseGraphName(int msg_no) {
  std::optional<std::string> name = chooser_.ChooseName(msg_no, cells::kGraphColumn);
  p_.display.DrawControlPanel();
  return name;
}

bool GraphMenuScreen::EditName(int msg_no, std::string& name) {
  const int16_t result = p_.prompts.PromptText(msg_no, screen::edit_start::kNewEntry, "", name);
  p_.display.DrawControlPanel();
  return result != screen::kEditCancelled;
}

bool GraphMenuScreen::ChooseFormat(graph::ScaleFormat& format) {
  if (!choose_format) {
    p_.messages.ShowMessageNo(kNotImplementedMsg);
    return false;
  }
  return choose_format(format);
}

}  // namespace sheetrun::app
