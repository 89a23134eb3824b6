#pragma once
// Little-endian words inside page bytes. Records and chunks are read and written field by field
// through these, never by copying a struct over the bytes. Each is one load or store of the
// whole word (the compiler does not always merge byte-by-byte accesses, and a record written in
// pieces is slow to read back), turned around on a big-endian host.
#include <bit>
#include <cstdint>
#include <cstring>

namespace sheetrun::cells {

namespace little_endian {

template <typename T>
constexpr T Turned(T v) {
  if constexpr (std::endian::native == std::endian::little) {
    return v;
  } else {
    T r = 0;
    for (size_t i = 0; i < sizeof(T); ++i) r = static_cast<T>((r << 8) | ((v >> (8 * i)) & 0xFF));
    return r;
  }
}

template <typename T>
inline T Load(const uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return Turned(v);
}

template <typename T>
inline void Store(uint8_t* p, T v) {
  v = Turned(v);
  std::memcpy(p, &v, sizeof v);
}

}  // namespace little_endian

inline uint16_t ReadU16(const uint8_t* p) {
  return little_endian::Load<uint16_t>(p);
}
inline int16_t ReadI16(const uint8_t* p) {
  return static_cast<int16_t>(ReadU16(p));
}
inline void WriteU16(uint8_t* p, uint16_t v) {
  little_endian::Store(p, v);
}
inline void WriteI16(uint8_t* p, int16_t v) {
  WriteU16(p, static_cast<uint16_t>(v));
}

inline uint32_t ReadU32(const uint8_t* p) {
  return little_endian::Load<uint32_t>(p);
}
inline int32_t ReadI32(const uint8_t* p) {
  return static_cast<int32_t>(ReadU32(p));
}
inline void WriteU32(uint8_t* p, uint32_t v) {
  little_endian::Store(p, v);
}
inline void WriteI32(uint8_t* p, int32_t v) {
  WriteU32(p, static_cast<uint32_t>(v));
}

inline uint64_t ReadU64(const uint8_t* p) {
  return little_endian::Load<uint64_t>(p);
}
inline void WriteU64(uint8_t* p, uint64_t v) {
  little_endian::Store(p, v);
}
inline double ReadF64(const uint8_t* p) {
  return std::bit_cast<double>(ReadU64(p));
}
inline void WriteF64(uint8_t* p, double v) {
  WriteU64(p, std::bit_cast<uint64_t>(v));
}

}  // namespace sheetrun::cells
