/*
 * Runs the printer defaults menu and the menus below it, writing each accepted answer straight
 * into the settings, so there is no final step that saves or undoes them. Margins, page length and
 * setup string go to a default and a current place together. The interface path gathers a
 * DeviceChoice from its own menu and, for serial items, from SerialMenu, then stores it as a
 * single device text.
 */
#include "print/PrinterDefaults.h"

#include "print/DeviceText.h"

namespace sheetrun::print {

using program::StringSlots;
namespace pw = print_word;
namespace so = program::settings_offset;

namespace {

constexpr int kDefaultsMenu = 38;
constexpr int kInterfaceMenu = 88;
constexpr int kSpeedMenu = 89;
constexpr int kParityMenu = 90;
constexpr int kDataBitsMenu = 91;
constexpr int kStopBitsMenu = 92;
constexpr int kAutoLfMsg = 49;    // "Linefeed after RETURN"
constexpr int kDefaultMsg = 219;  // "Default "
constexpr int kLeftMsg = 55;
constexpr int kRightMsg = 53;
constexpr int kTopMsg = 215;
constexpr int kBottomMsg = 216;
constexpr int kLinesMsg = 54;  // "Lines Per Page"
constexpr int kWaitMsg = 218;  // "Wait for Paper Load at New Page"
constexpr int kSetupMsg = 58;
constexpr int kLptMsg = 206;    // "LPT"
constexpr int kComMsg = 207;    // "COM"
constexpr int kAscLfMsg = 226;  // ",ASC,LF"

}  // namespace

std::string PrinterDefaults::DefaultPrompt(int msg_no) {
  return ui_.MessageText(kDefaultMsg) + ui_.MessageText(msg_no);
}

// The prompt starts from the default word, not the current one. An accepted number overwrites
// both, so a current value that differed is lost; a prompt that was not accepted changes neither.
void PrinterDefaults::PromptDefault(int msg_no, int lowest, int highest, int default_offset,
                                    int offset) {
  int16_t value = settings_.Word(default_offset);
  if (ui_.PromptNumber(DefaultPrompt(msg_no), lowest, highest, value)) {
    settings_.SetWord(default_offset, value);
    settings_.SetWord(offset, value);
  }
}

int PrinterDefaults::Run() {
  for (;;) {
    const int code = ui_.ShowMenu(kDefaultsMenu);
    if (code <= 0) return code;
    switch (code) {
      case 10:
        // A chosen interface ends this menu too, while leaving the interface menu shows this one
        // again.
        if (InterfaceMenu()) return 1;
        break;
      case 1:
        settings_.SetFlag(pw::kAutoLineFeed, ui_.PromptYesNo(kAutoLfMsg, settings_.AutoLineFeed()));
        break;
      case 2:
        PromptDefault(kLeftMsg, 0, PrintSettings::kMaxMargin, pw::kDefaultLeftMargin,
                      pw::kLeftMargin);
        break;
      case 3:
        PromptDefault(kRightMsg, 0, PrintSettings::kMaxMargin, pw::kDefaultRightMargin,
                      pw::kRightMargin);
        break;
      case 4:
        PromptDefault(kTopMsg, 0, PrintSettings::kMaxTopBottom, pw::kDefaultTopMargin,
                      pw::kTopMargin);
        break;
      case 5:
        PromptDefault(kBottomMsg, 0, PrintSettings::kMaxTopBottom, pw::kDefaultBottomMargin,
                      pw::kBottomMargin);
        break;
      case 6:
        // Unlike the margins, the page length cannot be 0; its lowest value is 1.
        PromptDefault(kLinesMsg, 1, PrintSettings::kMaxPageLength, pw::kDefaultPageLength,
                      pw::kPageLength);
        break;
      case 7:
        settings_.SetFlag(pw::kWaitForPaper, ui_.PromptYesNo(kWaitMsg, settings_.WaitForPaper()));
        break;
      case 8: {
        std::string text = settings_.Text(StringSlots::kDefaultSetupString);
        const int result = ui_.PromptText(DefaultPrompt(kSetupMsg), text);
        if (result == 1) text.clear();
        // A result of 1 stores an empty text in both slots, and a negative one leaves both as they
        // were.
        if (result >= 0) {
          settings_.SetText(StringSlots::kDefaultSetupString, text);
          settings_.SetText(StringSlots::kSetupString, text);
        }
        break;
      }
      default:
        return 1;
    }
  }
}

// Only a speed ends this menu with a value; the items for parity, data bits and stop bits come
// back to it. Codes of 0 and below all return 0, which the caller takes as no choice.
int PrinterDefaults::SerialMenu() {
  for (;;) {
    const int code = ui_.ShowMenu(kSpeedMenu);
    if (code <= 0) return 0;
    if (const int speed = SpeedOfItem(code); speed != 0) return speed;
    const int menu = code == 10 ? kParityMenu : code == 11 ? kDataBitsMenu : kStopBitsMenu;
    // This test must come before the menu is shown, because the line above gives the stop bits
    // menu for every code other than 10 and 11.
    if (code < 10 || code > 12) continue;
    const int choice = ui_.ShowMenu(menu);
    if (choice <= 0) continue;
    const int offset = code == 10   ? so::kSerialParity
                       : code == 11 ? so::kSerialDataBits
                                    : so::kSerialStopBits;
    // Stored at once, so the choice stays even when the speed menu is then left without a speed.
    block_.SetWord(offset, static_cast<int16_t>(choice));
  }
}

bool PrinterDefaults::InterfaceMenu() {
  for (;;) {
    const int item = ui_.ShowMenu(kInterfaceMenu);
    if (item <= 0) return false;
    DeviceChoice choice;
    choice.item = item;
    if (item == 2 || item == 4) {
      choice.speed = SerialMenu();
      if (choice.speed == 0) continue;
      // The block is read after SerialMenu, which may just have changed these words.
      choice.parity_code = block_.Word(so::kSerialParity);
      // Data bits never chosen read as 8: a text with another digit would name no line at all.
      const int bits = block_.Word(so::kSerialDataBits);
      choice.data_bits = bits >= 5 && bits <= 8 ? bits : 8;
      choice.stop_code = block_.Word(so::kSerialStopBits);
    }
    // The device text is replaced only here, so leaving either menu early keeps the former device.
    block_.SetPrinterDevice(MakeDeviceText(choice, ui_.MessageText(kLptMsg),
                                           ui_.MessageText(kComMsg), ui_.MessageText(kAscLfMsg)));
    return true;
  }
}

}  // namespace sheetrun::print
