#pragma once
// The 512-byte settings block at the start of a program section, loaded into and saved from one
// block of settings. Named fields are read and written at their fixed offsets; every other byte is
// carried unchanged, so settings this run time does not know survive a save.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "program/ByteIo.h"

namespace sheetrun::program {

namespace settings_offset {
inline constexpr int kVgaDisplay = 0;
inline constexpr int kEgaDisplay = 2;
inline constexpr int kNoRetraceWait = 4;
inline constexpr int kMonoDisplay = 6;
inline constexpr int kHerculesDisplay = 8;
inline constexpr int kBlackAndWhite = 10;
inline constexpr int kWorkAreaWidth = 32;
inline constexpr int kWorkAreaHeight = 34;
inline constexpr int kScreenWidth = 36;
inline constexpr int kLastScreenRow = 38;
inline constexpr int kPrinterDevice = 40;  // 30 bytes, blank-filled
inline constexpr int kPrinterDeviceLength = 30;
inline constexpr int kStateStream = 104;        // 32-bit: offset + 1
inline constexpr int kFormulaStream = 116;      // 32-bit: offset + 1
inline constexpr int kSectionLength = 120;      // 32-bit: length + 1, as in the trailer
inline constexpr int kStartScreenStream = 124;  // 32-bit: offset + 1
inline constexpr int kCellContentStream = 128;  // 32-bit: offset + 1
inline constexpr int kCompatibleFiles = 138;
inline constexpr int kSecurityFlags = 140;
inline constexpr int kCarriedText = 142;  // 8 bytes, blank-padded, never read
inline constexpr int kCarriedTextLength = 8;
inline constexpr int kBlackAndWhiteColours = 150;  // 24 bytes each
inline constexpr int kColourColours = 174;
inline constexpr int kMonochromeColours = 198;
inline constexpr int kStartMode = 222;
inline constexpr int kStartMessageColumn = 224;
inline constexpr int kStartMessageRow = 226;
inline constexpr int kInterfaceStyle = 242;
inline constexpr int kBreakOff = 248;
inline constexpr int kSerialParity = 250;
inline constexpr int kSerialDataBits = 252;
inline constexpr int kSerialStopBits = 254;
inline constexpr int kConfirmQuit = 256;
inline constexpr int kBordersHidden = 264;
inline constexpr int kSaveParametersOff = 266;
inline constexpr int kDataExtension = 268;  // 4 bytes with the point
inline constexpr int kReadOnlyWithoutAsking = 272;
// The layout from here on is this program's own (maker, loader and saver agree on it).
inline constexpr int kDecimalPointChar = 274;
inline constexpr int kThousandsChar = 276;
inline constexpr int kCurrencySymbol = 278;
inline constexpr int kCurrencyPrefix = 280;
inline constexpr int kNegativeParentheses = 282;
inline constexpr int kDateOrder = 284;
inline constexpr int kTimeStyle = 286;
inline constexpr int kGlobalZeroSuppress = 288;
inline constexpr int kInCellEditing = 290;
inline constexpr int kWorksheetMenuItems = 292;  // most items of a menu built from cells
inline constexpr int kHelpFileName = 296;        // 64 bytes, NUL-padded
inline constexpr int kHelpFileNameLength = 64;
}  // namespace settings_offset

class SettingsBlock {
 public:
  static constexpr int kSize = 512;
  static constexpr int kColourTableSize = 24;

  SettingsBlock() { bytes_.fill(0); }
  // The settings of a new application: the values the delivered run time carries.
  static SettingsBlock Delivered();

  std::span<const uint8_t, kSize> Bytes() const { return bytes_; }
  std::span<uint8_t, kSize> MutableBytes() { return bytes_; }
  void Assign(std::span<const uint8_t> bytes);

  int16_t Word(int offset) const { return LoadI16Le(&bytes_[offset]); }
  void SetWord(int offset, int16_t value) { StoreI16Le(&bytes_[offset], value); }
  uint32_t Long(int offset) const { return LoadU32Le(&bytes_[offset]); }
  void SetLong(int offset, uint32_t value) { StoreU32Le(&bytes_[offset], value); }
  // A yes/no word: any value but 0 reads as yes.
  bool Flag(int offset) const { return Word(offset) != 0; }
  void SetFlag(int offset, bool yes) { SetWord(offset, yes ? -1 : 0); }
  std::string Text(int offset, int length) const;
  void SetText(int offset, int length, std::string_view text, char fill);

  // The five display flags: VGA, EGA, no retrace wait, monochrome, Hercules.
  bool DisplayFlagsAllZero() const;
  void ClearDisplayFlags();
  std::span<const uint8_t, kColourTableSize> ColourTableBytes(int offset) const {
    return std::span<const uint8_t, kColourTableSize>(&bytes_[offset], kColourTableSize);
  }
  void SetColourTableBytes(int offset, std::span<const uint8_t> table);

  std::string PrinterDevice() const;  // without the blank fill
  void SetPrinterDevice(std::string_view device) {
    SetText(settings_offset::kPrinterDevice, settings_offset::kPrinterDeviceLength, device, ' ');
  }
  // The data files' extension with its point, without the zero fill of a shorter one.
  std::string DataExtension() const {
    std::string ext = Text(settings_offset::kDataExtension, 4);
    ext.resize(std::min(ext.size(), ext.find('\0')));
    return ext;
  }
  void SetDataExtension(std::string_view ext) {
    SetText(settings_offset::kDataExtension, 4, ext, '\0');
  }
  std::string HelpFileName() const;
  void SetHelpFileName(std::string_view name) {
    SetText(settings_offset::kHelpFileName, settings_offset::kHelpFileNameLength, name, '\0');
  }

  uint32_t StateStreamOffset() const { return Long(settings_offset::kStateStream) - 1; }
  uint32_t StartScreenOffset() const { return Long(settings_offset::kStartScreenStream) - 1; }
  uint32_t StoredSectionLength() const { return Long(settings_offset::kSectionLength); }

  friend bool operator==(const SettingsBlock&, const SettingsBlock&) = default;

 private:
  std::array<uint8_t, kSize> bytes_;
};

}  // namespace sheetrun::program
