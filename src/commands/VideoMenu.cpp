/*
 * Runs the video menus as nested loops and keeps two copies of the colours in step: the live table
 * that the screen uses and the default tables in the settings. Editing a display kind loads its
 * default table into the live one, changes single slots there and stores the whole table back.
 * Loading a colour file goes the other way, replacing the three defaults first and then the live
 * table that suits the display. A negative menu result ends the loops level by level, while
 * escaping from a list or a file prompt just returns to a menu.
 */
#include "commands/VideoMenu.h"

#include <algorithm>
#include <memory>

namespace sheetrun::commands {

namespace so = program::settings_offset;

namespace {

constexpr int16_t kDone = 1;
constexpr int16_t kBroken = -1;
constexpr int kBlinkBit = 0x80;

// The element menus and the colour slot of each item (by item code 1..), and the slots that are
// asked whether they blink.
struct ElementItems {
  // An item code picks slots[code - 1]: in menu 70, item 2 is slot 10, which asks about blinking,
  // and item 3 is slot 4, which does not. Shorter rows are padded with 0, itself a slot in use, so
  // `count` must bound the code before the lookup.
  int menu;
  int slots[7];
  int count;
};
constexpr ElementItems kElements[] = {
    {69, {0, 1, 2, 3, 14, 15}, 6},       // Window
    {70, {12, 10, 4, 13, 6, 5, 18}, 7},  // Panel
    {71, {7, 8, 17}, 3},                 // Bottom/Border
    {72, {9, 11}, 2},                    // Indicators
    {85, {19, 20, 21}, 3},               // Help
};
constexpr int kBlinkSlots[] = {14, 15, 10, 18, 17, 9, 11};

bool AsksBlink(int slot) {
  return std::find(std::begin(kBlinkSlots), std::end(kBlinkSlots), slot) != std::end(kBlinkSlots);
}

int TableOffset(int kind) {
  return kind == 1   ? so::kColourColours
         : kind == 2 ? so::kBlackAndWhiteColours
                     : so::kMonochromeColours;
}

screen::ColourBytes BytesAt(const program::SettingsBlock& settings, int offset) {
  screen::ColourBytes bytes{};
  const auto stored = settings.ColourTableBytes(offset);
  std::copy(stored.begin(), stored.end(), bytes.begin());
  return bytes;
}

}  // namespace

ColourFileTables VideoMenu::DefaultTables() const {
  return {BytesAt(p_.settings, so::kColourColours), BytesAt(p_.settings, so::kBlackAndWhiteColours),
          BytesAt(p_.settings, so::kMonochromeColours)};
}

void VideoMenu::SetDefaultTables(const ColourFileTables& tables) {
  p_.settings.SetColourTableBytes(so::kColourColours, tables.colour);
  p_.settings.SetColourTableBytes(so::kBlackAndWhiteColours, tables.black_and_white);
  p_.settings.SetColourTableBytes(so::kMonochromeColours, tables.monochrome);
}

// Builds the attribute afresh from background (bits 4 to 6), foreground (bits 0 to 3) and blink
// (bit 7). A current 0x9E preselects background 1 and foreground 14; choosing them again gives 1 *
// 16 + 14 = 0x1E, and blinking adds 0x80 for 0x9E. For a slot that is not asked about blinking,
// the bit ends up clear. Nothing is stored until both lists are answered.
bool VideoMenu::EditSlot(int slot, bool ask_blink) {
  screen::Video& video = p_.video;
  const uint8_t current = video.colours[slot];
  const int background = p_.colours.Choose(
      p_.prompts.MessageText(kBackgroundMsg), 8, (current >> 4) & 7, [](int entry) {
        // Each background with a readable number on it.
        return static_cast<uint8_t>(entry << 4 | (entry == 7 ? 0x00 : 0x0F));
      });
  if (background < 0) return false;
  const int foreground = p_.colours.Choose(
      p_.prompts.MessageText(kForegroundMsg), 16, current & 0x0F,
      [background](int entry) { return static_cast<uint8_t>(background << 4 | entry); });
  if (foreground < 0) return false;
  int attribute = background * 16 + foreground;
  if (ask_blink) {
    int16_t word = static_cast<int16_t>((current & kBlinkBit) != 0 ? 1 : -1);
    p_.prompts.PromptYesNo(kBlinkMsg, word);
    // The lists give at most 7 * 16 + 15 = 0x7F, so bit 7 is still clear and adding it cannot
    // carry out of the byte.
    if (word != 0) attribute += kBlinkBit;
  }
  video.colours.Set(slot, static_cast<uint8_t>(attribute));
  p_.redraw();
  return true;
}

int16_t VideoMenu::ElementMenu() {
  for (;;) {
    const int element = p_.menu(kElementMenu);
    if (element < 0) return kBroken;
    if (element < 1 || element > 5) return kDone;  // Quit or Esc
    const ElementItems& items = kElements[element - 1];
    for (;;) {
      const int item = p_.menu(items.menu);
      if (item < 0) return kBroken;
      // The item after the last one, or Esc, leads back to the element menu rather than out of the
      // command.
      if (item < 1 || item > items.count) break;
      const int slot = items.slots[item - 1];
      // The result is ignored on purpose: an escaped edit changes nothing, and the same item menu
      // comes up again.
      EditSlot(slot, AsksBlink(slot));
    }
  }
}

int16_t VideoMenu::EditDisplayKind(int kind) {
  screen::Video& video = p_.video;
  const bool mono = video.display_flags.mono_display != 0;
  // Kind 3 needs a monochrome display and kinds 1 and 2 need any other, so a mismatch beeps and
  // leaves the tables and flags alone.
  if ((kind == 3) == !mono) {
    p_.error_beep();
    return kDone;
  }
  const int offset = TableOffset(kind);
  video.colours.Load(BytesAt(p_.settings, offset));
  if (kind == 1) p_.settings.SetFlag(so::kBlackAndWhite, false);
  if (kind == 2) p_.settings.SetFlag(so::kBlackAndWhite, true);
  p_.redraw();
  const int16_t result = ElementMenu();
  // This runs whatever ElementMenu returned, so edits made before Ctrl+Break are kept in the
  // settings too.
  p_.settings.SetColourTableBytes(offset, video.colours.Bytes());
  return result;
}

bool VideoMenu::SetScreenSize(int lines) {
  screen::Video& video = p_.video;
  const screen::DisplayFlags& flags = video.display_flags;
  // 43 lines need an EGA or VGA display and 50 need a VGA. The row limit reported by the video
  // object must allow the size as well.
  const bool adapter = lines == 25 || (lines == 43 && (flags.ega_display || flags.vga_display)) ||
                       (lines == 50 && flags.vga_display);
  if (!adapter || video.MaxScreenRows() < lines) {
    p_.error_beep();
    p_.show_message(kNotAvailableMsg);
    return false;
  }
  // Rows count from 0, so 43 lines store 42. The live value and the settings word are set together
  // so that they agree.
  video.last_screen_row = static_cast<int16_t>(lines - 1);
  p_.settings.SetWord(so::kLastScreenRow, static_cast<int16_t>(lines - 1));
  p_.redraw();
  return true;
}

bool VideoMenu::LoadColours(const std::string& path) {
  host::OpenResult opened = p_.files.Open(path, host::DosAccess::kRead, host::DosShare::kDenyWrite,
                                          host::DosDisposition::kOpenExisting);
  if (!opened.file) {
    p_.show_file_error(opened.error);
    return false;
  }
  // A device or a pipe could be read for ever.
  if (opened.file->IsDevice()) {
    p_.show_error(kNotColourFileErr, path);
    return false;
  }
  ColourFileTables tables;
  host::DosError error = host::DosError::kNone;
  // The file is read into local tables, so a failed or invalid read returns with the settings and
  // the screen colours unchanged.
  switch (ReadColourFile(*opened.file, tables, error)) {
    case ColourFileResult::kFileError:
      p_.show_file_error(error);
      return false;
    case ColourFileResult::kNotColourFile:
      p_.show_error(kNotColourFileErr, path);
      return false;
    case ColourFileResult::kDone:
      break;
  }
  screen::Video& video = p_.video;
  // Must be worked out before SetDefaultTables: it recognises the table in use by comparing it
  // with the old black-and-white default, which that call overwrites.
  const bool was_black_and_white =
      video.colours.Bytes() == BytesAt(p_.settings, so::kBlackAndWhiteColours);
  SetDefaultTables(tables);
  if (video.display_flags.mono_display != 0) {
    video.colours.Load(tables.monochrome);
  } else {
    video.colours.Load(was_black_and_white ? tables.black_and_white : tables.colour);
  }
  p_.redraw();
  return true;
}

bool VideoMenu::SaveColours(const std::string& path) {
  if (!p_.may_write(path)) return false;
  host::OpenResult created = p_.files.CreateReplacement(path, host::DosShare::kDenyWrite);
  if (!created.file) {
    p_.show_file_error(created.error);
    return false;
  }
  host::DosError error = host::DosError::kNone;
  // What is written are the default tables in the settings, not the live table. The save counts as
  // done only once Commit has succeeded too.
  if (WriteColourFile(*created.file, DefaultTables(), error) != ColourFileResult::kDone) {
    p_.show_file_error(error);
    return false;
  }
  if (const host::DosError committed = created.file->Commit(); committed != host::DosError::kNone) {
    p_.show_file_error(committed);
    return false;
  }
  return true;
}

int16_t VideoMenu::FileMenu() {
  const int item = p_.menu(kFileMenu);
  if (item < 0) return kBroken;
  // Other items and an empty path return 0, which Run does not treat as an end, so the Video menu
  // is shown again.
  if (item != 1 && item != 2) return 0;
  const std::string path = p_.choose_file(item == 1 ? kLoadMsg : kSaveMsg, ".VID");
  if (path.empty()) return 0;
  if (item == 1) {
    LoadColours(path);
  } else {
    SaveColours(path);
  }
  return kDone;
}

int16_t VideoMenu::Run() {
  for (;;) {
    const int item = p_.menu(kVideoMenu);
    if (item < 0) return kBroken;
    int16_t result = kDone;
    switch (item) {
      case 1:
      case 2:
      case 3:
        result = EditDisplayKind(item);
        break;
      case 4: {
        const int size = p_.menu(kSizeMenu);
        if (size < 0) return kBroken;
        if (size >= 1 && size <= 3) SetScreenSize(size == 1 ? 25 : size == 2 ? 43 : 50);
        break;
      }
      case 5:
        result = FileMenu();
        break;
      case 0:  // Esc: the main menu again
        return 0;
      default:  // Quit
        return kDone;
    }
    // Only a break leaves the loop here; after a finished edit, a refusal or a file error the
    // Video menu returns.
    if (result < 0) return kBroken;
  }
}

}  // namespace sheetrun::commands
