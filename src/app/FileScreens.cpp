/*
 * Carries the file layer's messages, name lists and questions to the control panel and the
 * worksheet area. Text is built on top of the shared text stack and then shown either as a message
 * or by a direct write at a row and column. For a file choice, the command side resets the chooser
 * screen and runs the chooser, which draws through that screen; AfterChooser then closes the
 * prompt area and repaints. How much is repainted depends on covered_worksheet, which the full
 * view sets, so each run of the chooser has to start with Reset.
 */
#include "app/FileScreens.h"

#include <algorithm>

#include "screen/ColourTable.h"
#include "screen/LineEditor.h"
#include "screen/StatusLine.h"

namespace sheetrun::app {

// ---- Messages ----

void PanelFileMessages::ShowMessage(int msg_no, std::string_view after) {
  text_.PushEmptyText();
  text_.AppendMessage(msg_no);
  if (!after.empty()) {
    text_.AppendColonBlank();
    text_.AppendBytes(after);
  }
  messages_.ShowMessage();
}

void PanelFileMessages::ShowError(int err_no, std::string_view after) {
  text_.PushEmptyText();
  text_.AppendErrorText(err_no);
  if (!after.empty()) {
    text_.AppendColonBlank();
    text_.AppendBytes(after);
  }
  messages_.ShowMessage();
}

// The word carries the default in, 1 for yes and -1 for no, and is then read as the answer, where
// 0 means no and any other value means yes.
bool PanelFileMessages::AskYesNo(int msg_no, bool default_yes) {
  int16_t word = default_yes ? 1 : -1;
  prompts_.PromptYesNo(msg_no, word);
  return word != 0;
}

// ---- The program file's messages ----

void PanelOvrMessages::ShowMessage(int msg_no, std::string_view name) {
  // The name follows the message text directly, while ShowErrorText puts a colon and a blank
  // between the two.
  text_.PushEmptyText();
  text_.AppendMessage(msg_no);
  text_.AppendBytes(name);
  messages_.ShowMessage();
}

void PanelOvrMessages::ShowErrorText(int err_no, std::string_view name) {
  text_.PushEmptyText();
  text_.AppendErrorText(err_no);
  text_.AppendColonBlank();
  text_.AppendBytes(name);
  messages_.ShowMessage();
}

// A local FileErrors holds just this one error, so showing it leaves the run's own error record as
// it was.
void PanelOvrMessages::ShowFileError(host::DosError error) {
  start::FileErrors errors;
  errors.Record(error);
  errors.ShowFileErrorText(text_, messages_);
}

void PanelOvrMessages::ShowStatus(int msg_no) {
  text_.PushEmptyText();
  text_.AppendMessage(msg_no);
  // The text is copied out before the Pop and pushed again at full panel width. Its trailing
  // blanks wipe whatever stood on row 1: a message of 17 characters on a panel of 80 gets 63
  // blanks, and a longer one than the panel is cut.
  std::string line(text_.TopText());
  text_.Pop();
  line.resize(static_cast<size_t>(std::max<int>(display_.layout.panel_right, 1)), ' ');
  text_.PushText(line);
  video_.state.row = 1;
  video_.state.column = 1;
  video_.state.attribute = video_.colours[screen::kErrorMessage];
  video_.PutText();
  // No key is waited for here, so the flush is what brings the status out before the work it
  // announces goes on.
  video_.Flush();
}

// ---- The file chooser ----

void PanelChooserScreen::Write(int row, int column, std::string_view text, int width,
                               uint8_t attribute) {
  // A negative width would turn into a huge size in the casts below. Past this check the field has
  // exactly the given width, cut or filled with blanks, so an empty text clears that stretch of
  // the line.
  if (width <= 0) return;
  std::string field(text.substr(0, static_cast<size_t>(width)));
  field.resize(static_cast<size_t>(width), ' ');
  text_.PushText(field);
  video_.state.row = static_cast<int16_t>(row);
  video_.state.column = static_cast<int16_t>(column);
  video_.state.attribute = attribute;
  video_.PutText();
}

void PanelChooserScreen::ShowDefault(int msg_no, std::string_view name) {
  area_.Show(prompts_.MessageText(msg_no) + ": " + std::string(name));
  if (!area_.BoxOpen()) {
    Write(3, 1, "", display_.layout.panel_right, video_.colours[screen::kDescriptionLine]);
  }
}

// Four names of sixteen positions to a row, the highlighted one in the menu pointer's colour.
void PanelChooserScreen::WriteRow(int line, const std::vector<std::string>& entries, int first,
                                  int highlight) {
  const int width = display_.layout.panel_right;
  // The whole line is blanked first, so a row with fewer names, or none, leaves nothing of the
  // previous one behind.
  Write(line, 1, "", width, video_.colours[screen::kDescriptionLine]);
  for (int i = 0; i < files::FileChooser::kNamesPerRow; ++i) {
    const int index = first + i;
    if (index >= static_cast<int>(entries.size())) break;
    const int column = 1 + i * files::FileChooser::kNameWidth;
    if (column > width) break;
    const int slot = index == highlight ? screen::kMenuPointer : screen::kDescriptionLine;
    // A name gets one position less than its slot, which keeps a blank between neighbours, and the
    // last one is cut at the panel's edge. With slots of 16 and a width of 40 the third name
    // starts in column 33 and gets min(15, 8) = 8 characters.
    Write(line, column, entries[static_cast<size_t>(index)],
          std::min(files::FileChooser::kNameWidth - 1, width - column + 1), video_.colours[slot]);
  }
}

int PanelChooserScreen::FullViewRows() const {
  return std::max(1, display_.layout.work_bottom - 3);
}

void PanelChooserScreen::ShowList(int msg_no, const std::vector<std::string>& entries,
                                  int highlight, bool full_view) {
  area_.Show(prompts_.MessageText(msg_no));
  const int per_row = files::FileChooser::kNamesPerRow;
  if (!full_view) {
    // Integer division rounds down to the first name of the row: with four to a row, highlight 6
    // gives 4, so names 4 to 7 are shown.
    WriteRow(3, entries, highlight / per_row * per_row, highlight);
    return;
  }
  // The page that holds the highlighted name, from line 4 to the last line of the work area.
  covered_worksheet = true;
  const int rows = FullViewRows();
  // The same rounding by rows finds the page. With four names to a row and 21 rows, highlight 90
  // is in row 22, so the page starts at row 21, which is name 84.
  const int first_row = highlight / per_row / rows * rows;
  Write(3, 1, "", display_.layout.panel_right, video_.colours[screen::kDescriptionLine]);
  for (int r = 0; r < rows; ++r) WriteRow(4 + r, entries, (first_row + r) * per_row, highlight);
}

bool PanelChooserScreen::Edit(int msg_no, std::string& text) {
  const int16_t result = prompts_.PromptText(msg_no, screen::edit_start::kEditDefault, text, text);
  return result != screen::kEditCancelled;
}

// Flag values 0 and 2 do not count as a break here, and a 2 stays in place. Any other value is
// cleared as it is reported, so one break is taken once.
bool PanelChooserScreen::TakeBreak() {
  services_.PollBreak();
  if (services_.break_flag == 0 || services_.break_flag == 2) return false;
  services_.break_flag = 0;
  return true;
}

// ---- The File commands' screen ----

std::string PanelFileCommandUi::ChooseFile(int msg_no, std::string_view default_name,
                                           std::string_view extension) {
  chooser_screen_.Reset();
  std::string chosen = chooser_.Choose(msg_no, default_name, extension);
  AfterChooser();
  return chosen;
}

std::string PanelFileCommandUi::ChooseFileIn(int msg_no, std::string_view directory,
                                             std::string_view extension) {
  chooser_screen_.Reset();
  std::string chosen = chooser_.ChooseIn(msg_no, directory, extension);
  AfterChooser();
  return chosen;
}

std::string PanelFileCommandUi::ListFiles(int msg_no, std::string_view extension) {
  chooser_screen_.Reset();
  std::string chosen = chooser_.ListFiles(msg_no, extension);
  AfterChooser();
  return chosen;
}

// Only whether a name was picked is passed on; the name itself is dropped.
bool PanelFileCommandUi::ShowNames(int msg_no, const std::vector<std::string>& names) {
  chooser_screen_.Reset();
  const bool chosen = chooser_.ShowNames(msg_no, names).has_value();
  AfterChooser();
  return chosen;
}

// The full redraw is needed only when the list went over the worksheet; otherwise the panel alone
// has changed.
void PanelFileCommandUi::AfterChooser() {
  area_.Close();
  if (chooser_screen_.covered_worksheet) {
    display_.RedrawScreen();
  } else {
    display_.DrawControlPanel();
  }
}

// The three parts are joined with nothing between them, so any blanks around the name must come
// from the messages.
screen::KeyCode PanelFileCommandUi::AskKeyAbout(int msg_before, std::string_view name,
                                                int msg_after) {
  std::string question = prompts_.MessageText(msg_before);
  question += name;
  question += prompts_.MessageText(msg_after);
  area_.Show(question);
  const screen::KeyCode code = keys_.GetKey();
  area_.Close();
  display_.DrawControlPanel();
  return code;
}

// The menu number has to be set before ShowMenu, and the choice is read back from the same shared
// menu object.
int PanelFileCommandUi::ShowMenu(int menu_no) {
  menus_.current_menu_no = static_cast<int16_t>(menu_no);
  menus_.ShowMenu();
  return menus_.menu_choice;
}

bool PanelFileCommandUi::PointRange(int msg_no, files::CellBlock& block) {
  // No range is offered: Xtract and DIF Save start at the pointer, and it stays where it is.
  if (!data_.PointRange(msg_no)) return false;
  // The pointed range is left as the store's current range and is copied from there; after a
  // cancel the caller's block is untouched.
  const cells::CellRange& r = store_.CurrentRange();
  block = {r.first_column, r.first_row, r.last_column, r.last_row};
  return true;
}

screen::KeyCode PanelFileCommandUi::AskKey(int msg_no) {
  area_.Show(prompts_.MessageText(msg_no));
  const screen::KeyCode code = keys_.GetKey();
  area_.Close();
  display_.DrawControlPanel();
  return code;
}

bool PanelFileCommandUi::EditText(int msg_no, std::string& text) {
  const int16_t result = prompts_.PromptText(msg_no, screen::edit_start::kEditDefault, text, text);
  // The panel is redrawn after a cancel as well, because the prompt has used its lines either way.
  display_.DrawControlPanel();
  return result != screen::kEditCancelled;
}

void PanelFileCommandUi::ShowWait() {
  // A save from the out-of-memory rescue can wait inside a file command that is waiting already:
  // the mode to go back to stays the outer command's.
  if (display_.ModeNo() != screen::kWaitMode) mode_before_wait_ = display_.ModeNo();
  display_.DrawModeIndicator(screen::kWaitMode);
  display_.DrawControlPanel();
}

}  // namespace sheetrun::app
