#pragma once
// The Video menu (menu 7): the colours of every screen element for each kind of display, the
// screen size, and VID colour files. Choosing a display kind copies its default table from the
// settings into the colour table, lets the user edit the elements, and copies the table back into
// the settings, so that saved parameters keep it; each change is drawn at once.
#include <cstdint>
#include <functional>
#include <string>

#include "commands/ColourFile.h"
#include "commands/CommandScreen.h"
#include "host/DosFileSystem.h"
#include "program/SettingsBlock.h"
#include "screen/ColourList.h"
#include "screen/Prompt.h"
#include "screen/Video.h"

namespace sheetrun::commands {

class VideoMenu {
 public:
  static constexpr int kVideoMenu = 7;
  static constexpr int kElementMenu = 8;
  static constexpr int kSizeMenu = 73;
  static constexpr int kFileMenu = 74;
  static constexpr int kBackgroundMsg = 11;  // "Select background color"
  static constexpr int kForegroundMsg = 12;  // "Select foreground (text) color"
  static constexpr int kBlinkMsg = 13;       // "Make it blink"
  static constexpr int kNotAvailableMsg = 14;
  static constexpr int kLoadMsg = 17;           // "Enter file name to Load"
  static constexpr int kSaveMsg = 20;           // "Enter file name to Save"
  static constexpr int kNotColourFileErr = 26;  // "Not a valid input file"
  static constexpr int kCantOpenErr = 33;       // "Can't open file"

  struct Parts {
    screen::Video& video;
    program::SettingsBlock& settings;
    screen::Prompts& prompts;
    screen::ColourList& colours;
    host::DosFileSystem& files;
    MenuPrompt menu;
    std::function<void()> error_beep;
    std::function<void(int msg_no)> show_message;
    // The error-table text with ": " and the name.
    std::function<void(int err_no, const std::string& name)> show_error;
    // The system's text of a failed DOS call.
    std::function<void(host::DosError error)> show_file_error;
    // The file chooser with the extension (".VID"): the full path, empty when escaped.
    std::function<std::string(int msg_no, const std::string& extension)> choose_file;
    // Whether a file to be written may be (the existing-file question and reservations).
    std::function<bool(const std::string& path)> may_write;
    std::function<void()> redraw;
  };
  explicit VideoMenu(Parts parts) : p_(std::move(parts)) {}

  // Menu 7 until Quit (1) or Esc (0, the main menu again); -1 after Ctrl+Break.
  int16_t Run();

  // One element's attribute from the two lists and the blink question; false when escaped.
  bool EditSlot(int slot, bool ask_blink);
  // Menu 73's sizes: 25, 43 or 50 lines; false (after the bell and message 14) when the display
  // cannot show them.
  bool SetScreenSize(int lines);
  bool LoadColours(const std::string& path);
  bool SaveColours(const std::string& path);

 private:
  // Color (1), LCD/B&W (2), Mono/Herc (3): the default table edited through the element menu.
  int16_t EditDisplayKind(int kind);
  int16_t ElementMenu();
  int16_t FileMenu();
  ColourFileTables DefaultTables() const;
  void SetDefaultTables(const ColourFileTables& tables);

  Parts p_;
};

}  // namespace sheetrun::commands
