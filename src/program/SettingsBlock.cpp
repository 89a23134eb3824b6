/*
 * Gives typed access to a fixed block of settings bytes and builds the block a new section starts
 * with. Numbers and texts live at fixed offsets in one byte array, so what is set here is what
 * gets written to the file. The offsets are not checked in these methods, and callers must keep
 * offset and length within the block.
 */
#include "program/SettingsBlock.h"

#include <algorithm>

namespace sheetrun::program {

namespace so = settings_offset;

void SettingsBlock::Assign(std::span<const uint8_t> bytes) {
  // Clearing first means that input shorter than the block leaves zeros behind it, not old
  // settings; longer input is cut at the block size.
  bytes_.fill(0);
  std::copy_n(bytes.begin(), std::min<size_t>(bytes.size(), kSize), bytes_.begin());
}

std::string SettingsBlock::Text(int offset, int length) const {
  // Returns the whole field with its padding. PrinterDevice and HelpFileName each remove it in
  // their own way.
  return std::string(reinterpret_cast<const char*>(&bytes_[offset]), static_cast<size_t>(length));
}

void SettingsBlock::SetText(int offset, int length, std::string_view text, char fill) {
  // Every byte of the field is written, so no rest of a longer earlier text remains: "AB" in a
  // field of 4 with a blank fill gives A, B and two blanks, while "ABCDE" is cut to ABCD.
  for (int i = 0; i < length; ++i)
    bytes_[offset + i] = static_cast<uint8_t>(i < static_cast<int>(text.size()) ? text[i] : fill);
}

bool SettingsBlock::DisplayFlagsAllZero() const {
  // The retrace setting counts as well, so a block with only that one set does not pass as all
  // zero.
  for (int off : {so::kVgaDisplay, so::kEgaDisplay, so::kNoRetraceWait, so::kMonoDisplay,
                  so::kHerculesDisplay})
    if (Word(off) != 0) return false;
  return true;
}

void SettingsBlock::ClearDisplayFlags() {
  for (int off : {so::kVgaDisplay, so::kEgaDisplay, so::kNoRetraceWait, so::kMonoDisplay,
                  so::kHerculesDisplay})
    SetWord(off, 0);
}

void SettingsBlock::SetColourTableBytes(int offset, std::span<const uint8_t> table) {
  // A table shorter than the full size changes only its first bytes and leaves the others as they
  // were.
  std::copy_n(table.begin(), std::min<size_t>(table.size(), kColourTableSize), &bytes_[offset]);
}

std::string SettingsBlock::PrinterDevice() const {
  // Trailing blanks and zeros both count as padding; those inside the name stay, and a field of
  // nothing else gives an empty string.
  std::string s = Text(so::kPrinterDevice, so::kPrinterDeviceLength);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

std::string SettingsBlock::HelpFileName() const {
  std::string s = Text(so::kHelpFileName, so::kHelpFileNameLength);
  // The name ends at the first zero, or fills the whole field if there is none. Trailing blanks
  // are kept, unlike in PrinterDevice.
  s.resize(s.find('\0') == std::string::npos ? s.size() : s.find('\0'));
  return s;
}

SettingsBlock SettingsBlock::Delivered() {
  SettingsBlock s;
  // These four sizes must pass the checks in ReadSettings: the area's 72 fits in the width of 80,
  // and its 22 does not exceed the last row, 24.
  s.SetWord(so::kWorkAreaWidth, 72);
  s.SetWord(so::kWorkAreaHeight, 22);
  s.SetWord(so::kScreenWidth, 80);
  s.SetWord(so::kLastScreenRow, 24);
  s.SetPrinterDevice("LPT1:");
  // Offset 512 plus 1, directly behind this block; WriteProgramSection arrives at the same value.
  s.SetLong(so::kFormulaStream, 513);
  // An empty text makes SetText fill the whole field with blanks.
  s.SetText(so::kCarriedText, so::kCarriedTextLength, "", ' ');
  // Normal text grey on black, bright cells white, the pointer in reverse video; the colour
  // table puts the panel and menus on blue and cyan.
  static constexpr uint8_t kBlackAndWhite[24] = {0x07, 0x0F, 0x70, 0x7F, 0x70, 0x07, 0x07, 0x07,
                                                 0x07, 0x70, 0x0F, 0x70, 0x07, 0x07, 0x0F, 0x0F,
                                                 0x70, 0x07, 0x70, 0x07, 0x0F, 0x70, 0x07, 0x07};
  static constexpr uint8_t kColour[24] = {0x07, 0x0F, 0x30, 0x3F, 0x70, 0x1F, 0x1E, 0x30,
                                          0x1F, 0x4F, 0x1E, 0x4F, 0x1F, 0x1B, 0x0E, 0x0B,
                                          0x70, 0x03, 0x4F, 0x1F, 0x1E, 0x70, 0x07, 0x07};
  static constexpr uint8_t kMonochrome[24] = {0x07, 0x0F, 0x70, 0x70, 0x70, 0x07, 0x07, 0x07,
                                              0x07, 0x70, 0x0F, 0x70, 0x07, 0x07, 0x0F, 0x01,
                                              0x70, 0x07, 0x70, 0x07, 0x0F, 0x70, 0x07, 0x07};
  s.SetColourTableBytes(so::kBlackAndWhiteColours, kBlackAndWhite);
  s.SetColourTableBytes(so::kColourColours, kColour);
  s.SetColourTableBytes(so::kMonochromeColours, kMonochrome);
  s.SetWord(so::kSaveParametersOff, -1);
  s.SetDataExtension(".QSF");
  // These characters are kept as 16-bit numbers holding the character code, not as text fields.
  s.SetWord(so::kDecimalPointChar, '.');
  s.SetWord(so::kThousandsChar, ',');
  s.SetWord(so::kCurrencySymbol, '$');
  s.SetWord(so::kCurrencyPrefix, -1);
  s.SetWord(so::kNegativeParentheses, 1);
  s.SetWord(so::kDateOrder, 1);
  s.SetWord(so::kTimeStyle, 1);
  s.SetWord(so::kWorksheetMenuItems, 8);
  s.SetWord(so::kSerialDataBits, 8);
  s.SetWord(so::kSerialStopBits, 1);
  return s;
}

}  // namespace sheetrun::program
