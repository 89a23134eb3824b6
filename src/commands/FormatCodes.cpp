/*
 * Turns a format code into bits of the three attribute words. Main formats go through Base, which
 * removes the old format before new bits are set; the additive items touch just their own bits and
 * so depend on the format already there. A code that matches nothing leaves the format bits alone.
 */
#include "commands/FormatCodes.h"

namespace sheetrun::commands {

namespace {

constexpr uint16_t Bit(int n) {
  return static_cast<uint16_t>(1u << n);
}

// W0 bit 7 hides the cell; W1 bit 9 makes it use the window's global format.
constexpr uint16_t kHidden = Bit(7);
constexpr uint16_t kUseGlobal = Bit(9);
// What a main format clears of W1 before it sets its own bits.
constexpr uint16_t kFormatABits = Bit(7) | Bit(8) | Bit(10) | Bit(12) | Bit(13);

// W1 bit 11, the plus sign, is not among the cleared bits and so outlives a change of main format,
// while everything in W2 is lost.
void Base(cells::AttributeWords& w) {
  w.w0 = static_cast<uint16_t>(w.w0 & ~kHidden);
  w.w1 = static_cast<uint16_t>(w.w1 & ~kFormatABits);
  w.w2 = 0;
}

// The decimal formats: d, their own bits, and bit 7 for a whole number or bit 5 otherwise.
void Decimal(cells::AttributeWords& w, int d, uint16_t bits) {
  Base(w);
  w.w2 = static_cast<uint16_t>(d | bits | (d == 0 ? Bit(7) : Bit(5)));
}

}  // namespace

bool TakesDecimals(int code) {
  namespace fc = format_code;
  return code == fc::kFixed || code == fc::kScientific || code == fc::kCurrency ||
         code == fc::kComma || code == fc::kPercent;
}

void ApplyFormatCode(const FormatChoice& choice, cells::AttributeWords& w, bool cell_words) {
  namespace fc = format_code;
  // Done before the code is looked at, so additive items also detach a cell from the global
  // format; kReset sets the bit again.
  if (cell_words) w.w1 = static_cast<uint16_t>(w.w1 & ~kUseGlobal);
  const int d = choice.decimals < 0 ? 0 : choice.decimals > 15 ? 15 : choice.decimals;
  const int code = choice.code;
  switch (code) {
    case fc::kFixed:
      // Two decimals give W2 = 0x0022 (2 and bit 5), none give 0x0080 (bit 7 alone).
      Decimal(w, d, 0);
      return;
    case fc::kScientific:
      Base(w);
      w.w2 = static_cast<uint16_t>(d | Bit(6));
      return;
    case fc::kCurrency:
      // With two decimals W2 becomes 0x8232; kComma gives 0x8032, the same without bit 9.
      Decimal(w, d, Bit(15) | Bit(9) | Bit(4));
      return;
    case fc::kComma:
      Decimal(w, d, Bit(15) | Bit(4));
      return;
    case fc::kPercent:
      Decimal(w, d, Bit(10));
      return;
    case fc::kGeneral:
      Base(w);
      w.w1 |= Bit(8);
      w.w2 = Bit(8);
      return;
    case fc::kBar:
      Base(w);
      w.w1 |= Bit(12);
      return;
    case fc::kLogical:
      Base(w);
      w.w1 |= Bit(13);
      return;
    case fc::kHide:
      Base(w);
      w.w0 |= kHidden;
      return;
    case fc::kReset:
      w.w2 = 0;
      // Assigns the whole word, so every other W1 bit goes too, including the plus sign that Base
      // would keep.
      w.w1 = kUseGlobal;
      w.w0 = static_cast<uint16_t>(w.w0 & ~kHidden);
      return;
    case fc::kPlus:
      // The four sign styles exclude one another: plus is W1 bit 11, parentheses W2 bit 15,
      // accounting W2 bit 12, and kSign has none of them. A comma format with two decimals,
      // 0x8032, therefore becomes 0x0032 here.
      w.w1 |= Bit(11);
      w.w2 = static_cast<uint16_t>(w.w2 & ~(Bit(12) | Bit(15)));
      return;
    case fc::kSign:
      w.w1 = static_cast<uint16_t>(w.w1 & ~Bit(11));
      w.w2 = static_cast<uint16_t>(w.w2 & ~(Bit(12) | Bit(15)));
      return;
    case fc::kParentheses:
      w.w1 = static_cast<uint16_t>(w.w1 & ~Bit(11));
      w.w2 = static_cast<uint16_t>((w.w2 & ~Bit(12)) | Bit(15));
      return;
    case fc::kAccounting:
      w.w1 = static_cast<uint16_t>(w.w1 & ~Bit(11));
      w.w2 = static_cast<uint16_t>((w.w2 & ~Bit(15)) | Bit(12));
      return;
    case fc::kPoint:
      w.w2 |= Bit(5);
      return;
    case fc::kZeroSuppress:
      w.w2 |= Bit(8);
      return;
    case fc::kBlank:
      w.w2 |= Bit(14);
      return;
    default:
      break;
  }
  if (code >= fc::kFirstDateTime && code <= fc::kLastDateTime) {
    Base(w);
    // The low bits number the format from 1: code 22 gives 0x0801 and code 30 gives 0x0809.
    w.w2 = static_cast<uint16_t>((code - 21) | Bit(11));
  }
}

}  // namespace sheetrun::commands
