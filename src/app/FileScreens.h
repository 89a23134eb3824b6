#pragma once
// The file layers' screen in a run: their messages on the panel, the file chooser's prompt and
// list on the panel lines (the full view over the worksheet area), and the prompts, menus, range
// pointing and keys of the File commands. The change state of the worksheet is recalculation's.
#include <string>
#include <vector>

#include "app/EntryModule.h"
#include "cells/TextBuilder.h"
#include "files/FileChooser.h"
#include "files/FileCommands.h"
#include "files/FileMessages.h"
#include "files/WorksheetFiles.h"
#include "formula/Recalculation.h"
#include "screen/KeyInput.h"
#include "screen/Menu.h"
#include "screen/MessageDisplay.h"
#include "screen/Prompt.h"
#include "screen/PromptArea.h"
#include "screen/Video.h"
#include "screen/VideoServices.h"
#include "screen/WorksheetDisplay.h"
#include "start/FileErrorText.h"
#include "start/OvrMessages.h"

namespace sheetrun::app {

class PanelFileMessages : public files::FileMessages {
 public:
  PanelFileMessages(cells::TextBuilder& text, screen::MessageDisplay& messages,
                    screen::Prompts& prompts, screen::ErrorBell& bell,
                    const start::FileErrors& errors)
      : text_(text), messages_(messages), prompts_(prompts), bell_(bell), errors_(errors) {}

  void ShowMessage(int msg_no, std::string_view after = {}) override;
  void ShowError(int err_no, std::string_view after = {}) override;
  bool ShowFileErrorText() override { return errors_.ShowFileErrorText(text_, messages_); }
  void ErrorBeep() override { bell_.ErrorBeep(); }
  bool AskYesNo(int msg_no, bool default_yes) override;

 private:
  cells::TextBuilder& text_;
  screen::MessageDisplay& messages_;
  screen::Prompts& prompts_;
  screen::ErrorBell& bell_;
  const start::FileErrors& errors_;
};

// The chooser's prompt on panel line 2 and its row of names on line 3; the full view lists the
// names over the worksheet area, which is drawn again afterwards.
class PanelChooserScreen : public files::ChooserScreen {
 public:
  PanelChooserScreen(screen::KeyInput& keys, screen::Video& video, cells::TextBuilder& text,
                     screen::VideoServices& services, screen::Prompts& prompts,
                     screen::PromptArea& area, screen::WorksheetDisplay& display,
                     screen::ErrorBell& bell)
      : keys_(keys),
        video_(video),
        text_(text),
        services_(services),
        prompts_(prompts),
        area_(area),
        display_(display),
        bell_(bell) {}

  // Set when the full view covered the worksheet area since the last Reset.
  bool covered_worksheet = false;
  void Reset() { covered_worksheet = false; }

  screen::KeyCode GetKey() override { return keys_.GetKey(); }
  void ShowDefault(int msg_no, std::string_view name) override;
  void ShowList(int msg_no, const std::vector<std::string>& entries, int highlight,
                bool full_view) override;
  int FullViewRows() const override;
  bool Edit(int msg_no, std::string& text) override;
  void Beep() override { bell_.ErrorBeep(); }
  bool TakeBreak() override;
  bool BoxStyle() const override { return display_.switches.boxed != 0; }

 private:
  void Write(int row, int column, std::string_view text, int width, uint8_t attribute);
  void WriteRow(int line, const std::vector<std::string>& entries, int first, int highlight);

  screen::KeyInput& keys_;
  screen::Video& video_;
  cells::TextBuilder& text_;
  screen::VideoServices& services_;
  screen::Prompts& prompts_;
  screen::PromptArea& area_;
  screen::WorksheetDisplay& display_;
  screen::ErrorBell& bell_;
};

class PanelFileCommandUi : public files::FileCommandUi {
 public:
  PanelFileCommandUi(files::FileChooser& chooser, PanelChooserScreen& chooser_screen,
                     screen::KeyInput& keys, screen::Prompts& prompts, screen::PromptArea& area,
                     screen::Menus& menus, screen::WorksheetDisplay& display, EntryModule& data,
                     cells::CellStore& store)
      : chooser_(chooser),
        chooser_screen_(chooser_screen),
        keys_(keys),
        prompts_(prompts),
        area_(area),
        menus_(menus),
        display_(display),
        data_(data),
        store_(store) {}

  std::string ChooseFile(int msg_no, std::string_view default_name,
                         std::string_view extension) override;
  int ShowMenu(int menu_no) override;
  bool PointRange(int msg_no, files::CellBlock& block) override;
  screen::KeyCode AskKey(int msg_no) override;
  bool EditText(int msg_no, std::string& text) override;
  int PointerColumn() override { return display_.windows.pointer.column; }
  int PointerRow() override { return display_.windows.pointer.row; }
  void ShowWait() override;
  void RestoreMode() override { display_.DrawModeIndicator(mode_before_wait_); }
  void Redraw() override { display_.RedrawScreen(); }
  std::string ListFiles(int msg_no, std::string_view extension) override;
  // The chooser over another directory than the current one.
  std::string ChooseFileIn(int msg_no, std::string_view directory, std::string_view extension);
  bool ShowNames(int msg_no, const std::vector<std::string>& names) override;
  screen::KeyCode AskKeyAbout(int msg_before, std::string_view name, int msg_after) override;

 private:
  // The chooser leaves the worksheet area covered or only the panel changed.
  void AfterChooser();

  files::FileChooser& chooser_;
  PanelChooserScreen& chooser_screen_;
  screen::KeyInput& keys_;
  screen::Prompts& prompts_;
  screen::PromptArea& area_;
  screen::Menus& menus_;
  screen::WorksheetDisplay& display_;
  EntryModule& data_;
  cells::CellStore& store_;
  int mode_before_wait_ = 0;
};

// The program file's messages once the worksheet is on the screen: failures as panel messages,
// "Saving parameters" as a status on panel line 1 that needs no key, taken away afterwards.
class PanelOvrMessages : public start::OvrMessages {
 public:
  PanelOvrMessages(cells::TextBuilder& text, screen::Video& video, screen::MessageDisplay& messages,
                   screen::WorksheetDisplay& display)
      : text_(text), video_(video), messages_(messages), display_(display) {}

  void ShowMessage(int msg_no, std::string_view name) override;
  void ShowErrorText(int err_no, std::string_view name) override;
  void ShowFileError(host::DosError error) override;
  void ShowStatus(int msg_no) override;
  void RedrawMessageArea() override { display_.DrawControlPanel(); }

 private:
  cells::TextBuilder& text_;
  screen::Video& video_;
  screen::MessageDisplay& messages_;
  screen::WorksheetDisplay& display_;
};

// The change state as recalculation keeps it: 98 and the recalculated-since-saved flag cleared
// after a save, 99 after a retrieve.
class RecalcChangeState : public files::ChangeState {
 public:
  explicit RecalcChangeState(formula::Recalculation& recalc) : recalc_(recalc) {}
  void Saved() override {
    recalc_.MarkSaved();
    recalc_.SetRecalculatedSinceSaved(false);
  }
  void Changed() override { recalc_.SetChangedCellCount(formula::Recalculation::kChanged); }

 private:
  formula::Recalculation& recalc_;
};

}  // namespace sheetrun::app
