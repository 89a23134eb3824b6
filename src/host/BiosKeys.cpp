/*
 * Builds the 16-bit key words for function keys, typed characters and Alt combinations. Letters,
 * digits and signs find their scan code in one table indexed by character code less 32, and
 * control characters borrow the code of the letter typed with Ctrl. The functions keep no state,
 * so equal input gives equal words.
 */
#include "host/BiosKeys.h"

#include <array>

namespace sheetrun::host::bios {
namespace {

// Scan codes of the printable ASCII characters 32..126 on a US keyboard (shifted characters share
// the scan code of their key).
constexpr std::array<uint8_t, 95> kPrintableScan = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28,  //  !"#$%&'
    0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  // ()*+,-./
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,  // 01234567
    0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,  // 89:;<=>?
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // @ABCDEFG
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // HIJKLMNO
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // PQRSTUVW
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,  // XYZ[\]^_
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // `abcdefg
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // hijklmno
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // pqrstuvw
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,        // xyz{|}~
};

}  // namespace

uint16_t FunctionKey(int n, Modifier modifier) {
  // No such key gives 0, the same word as kCtrlBreak, so callers should keep n within 1 to 12.
  if (n < 1 || n > 12) return 0;
  if (n <= 10) {
    uint8_t base = modifier == Modifier::kShift  ? kScanShiftF1
                   : modifier == Modifier::kCtrl ? kScanCtrlF1
                   : modifier == Modifier::kAlt  ? kScanAltF1
                                                 : kScanF1;
    // Each modifier has its own run of ten codes: Shift+F3 is 54h + 2 = 56h.
    return Extended(static_cast<uint8_t>(base + n - 1));
  }
  // F11 and F12 don't continue the runs of F1 to F10, so they have their own bases: Ctrl+F12 is
  // 89h + 1 = 8Ah.
  uint8_t base = modifier == Modifier::kShift  ? kScanShiftF11
                 : modifier == Modifier::kCtrl ? kScanCtrlF11
                 : modifier == Modifier::kAlt  ? kScanAltF11
                                               : kScanF11;
  return Extended(static_cast<uint8_t>(base + n - 11));
}

uint8_t ScanOfCharacter(char character) {
  unsigned char c = static_cast<unsigned char>(character);
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
    // 'a' is 97, so entry 65 gives 1Eh; 'A' at entry 33 gives the same.
    return kPrintableScan[c - 32];
  }
  return 0;
}

uint16_t CharacterKey(uint8_t character) {
  switch (character) {
    case 0x08:
      return kBackspace;
    case 0x09:
      return kTab;
    case 0x0D:
      return kEnter;
    case 0x1B:
      return kEsc;
    default:
      break;
  }
  if (character >= 32 && character <= 126) return Word(kPrintableScan[character - 32], character);
  if (character >= 1 && character <= 26) {
    // Code 3 stands for Ctrl+C: the entry of 'c' is 2Eh, so the word is 2E03h, equal to kCtrlC.
    return Word(kPrintableScan['a' + character - 1 - 32], character);
  }
  // Ctrl+\, Ctrl+], Ctrl+6 and Ctrl+- give the remaining control characters.
  if (character == 0x1C) return Word(0x2B, character);
  if (character == 0x1D) return Word(0x1B, character);
  if (character == 0x1E) return Word(0x07, character);
  if (character == 0x1F) return Word(0x0C, character);
  // The scan code keeps this word, 0300h, apart from kCtrlBreak, which is 0.
  if (character == 0) return Word(0x03, 0);  // Ctrl+2
  // What is left, 127 and above, has no entry in the table.
  return Word(0, character);
}

std::optional<uint16_t> AltKey(char character) {
  unsigned char c = static_cast<unsigned char>(character);
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return Extended(ScanOfCharacter(character));
  if (c >= '1' && c <= '9') return Extended(static_cast<uint8_t>(kScanAlt1 + (c - '1')));
  // 0 follows 9, as on the keyboard's digit row: Alt+9 is 80h and Alt+0 is 81h.
  if (c == '0') return Extended(static_cast<uint8_t>(kScanAlt1 + 9));
  if (c == '-') return Extended(0x82);
  if (c == '=') return Extended(0x83);
  // An empty result, not 0, tells the caller that no Alt word exists for the character.
  return std::nullopt;
}

}  // namespace sheetrun::host::bios
