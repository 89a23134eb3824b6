#pragma once
// The BIOS keyboard: key words (scan code in the high byte, character in the low byte) in a
// type-ahead buffer, and the shift byte at 0040:0017.
#include <cstdint>

namespace sheetrun::host {

// Bits of the BIOS shift byte.
enum ShiftBits : uint8_t {
  kRightShift = 0x01,
  kLeftShift = 0x02,
  kCtrl = 0x04,
  kAlt = 0x08,
  kScrollLock = 0x10,
  kNumLock = 0x20,
  kCapsLock = 0x40,
  kInsertState = 0x80,
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // BIOS service 01h/11h: a key word is waiting in the buffer.
  virtual bool KeyWaiting() = 0;
  // BIOS service 00h/10h: the next key word; 0 when none is waiting (the caller polls).
  virtual uint16_t ReadKeyWord() = 0;
  // BIOS service 05h: stores a key word into the buffer; false when the buffer is full.
  virtual bool StoreKeyWord(uint16_t key_word) = 0;
  // The shift byte as it is now.
  virtual uint8_t ShiftByte() = 0;
  // Blocks up to timeout_ms until a key may be waiting, so that the poll loop does not spin.
  // Returns false when no key can ever arrive again (the scripted keys of a headless run ran out).
  virtual bool WaitForKey(int timeout_ms) = 0;
};

}  // namespace sheetrun::host
