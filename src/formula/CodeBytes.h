#pragma once
// The fields of stored formula code are little-endian: words, longs and doubles read in place,
// words written in place or appended while code is built.
#include <cstdint>
#include <vector>

#include "cells/LittleEndian.h"

namespace sheetrun::formula::code_bytes {

inline uint16_t Word(const uint8_t* p) {
  return cells::ReadU16(p);
}
inline int16_t Int16(const uint8_t* p) {
  return cells::ReadI16(p);
}
inline int32_t Long32(const uint8_t* p) {
  return cells::ReadI32(p);
}
inline double Double(const uint8_t* p) {
  return cells::ReadF64(p);
}
inline void PutWord(uint8_t* p, uint16_t v) {
  cells::WriteU16(p, v);
}
inline void PutWord(std::vector<uint8_t>& code, uint16_t v) {
  code.push_back(static_cast<uint8_t>(v));
  code.push_back(static_cast<uint8_t>(v >> 8));
}

}  // namespace sheetrun::formula::code_bytes
