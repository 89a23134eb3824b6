#pragma once
// Little-endian words inside page bytes. Records and chunks are read and written field by field
// through these, never by copying a struct over the bytes; each is one load or store of the
// whole word (program/ByteIo.h).
#include <bit>
#include <cstdint>

#include "program/ByteIo.h"

namespace sheetrun::cells {

inline uint16_t ReadU16(const uint8_t* p) {
  return program::LoadU16Le(p);
}
inline int16_t ReadI16(const uint8_t* p) {
  return static_cast<int16_t>(ReadU16(p));
}
inline void WriteU16(uint8_t* p, uint16_t v) {
  program::StoreU16Le(p, v);
}
inline void WriteI16(uint8_t* p, int16_t v) {
  WriteU16(p, static_cast<uint16_t>(v));
}

inline uint32_t ReadU32(const uint8_t* p) {
  return program::LoadU32Le(p);
}
inline int32_t ReadI32(const uint8_t* p) {
  return static_cast<int32_t>(ReadU32(p));
}
inline void WriteU32(uint8_t* p, uint32_t v) {
  program::StoreU32Le(p, v);
}
inline void WriteI32(uint8_t* p, int32_t v) {
  WriteU32(p, static_cast<uint32_t>(v));
}

inline uint64_t ReadU64(const uint8_t* p) {
  return program::LoadU64Le(p);
}
inline void WriteU64(uint8_t* p, uint64_t v) {
  program::StoreU64Le(p, v);
}
inline double ReadF64(const uint8_t* p) {
  return std::bit_cast<double>(ReadU64(p));
}
inline void WriteF64(uint8_t* p, double v) {
  WriteU64(p, std::bit_cast<uint64_t>(v));
}

}  // namespace sheetrun::cells
