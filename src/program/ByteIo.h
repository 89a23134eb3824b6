#pragma once
// Little- and big-endian readers and writers for the stored byte formats. A ByteReader never reads
// past its bytes: a field that does not fit leaves the reader failed, every later field reads as 0,
// and the caller checks Ok() once after a group of fields.
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sheetrun::program {

// Each field is one load or store of the whole word, turned around where the host's order is
// not the field's: the compiler does not always merge byte-by-byte accesses, and a word written
// in pieces is slow to read back.
namespace byte_order {

template <typename T>
constexpr T Swapped(T v) {
  if constexpr (sizeof(T) == 2) return static_cast<T>(__builtin_bswap16(v));
  if constexpr (sizeof(T) == 4) return static_cast<T>(__builtin_bswap32(v));
  if constexpr (sizeof(T) == 8) return static_cast<T>(__builtin_bswap64(v));
}
template <typename T, std::endian kOrder>
constexpr T Ordered(T v) {
  if constexpr (std::endian::native == kOrder) {
    return v;
  } else {
    return Swapped(v);
  }
}
template <typename T, std::endian kOrder>
inline T Load(const uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return Ordered<T, kOrder>(v);
}
template <typename T, std::endian kOrder>
inline void Store(uint8_t* p, T v) {
  v = Ordered<T, kOrder>(v);
  std::memcpy(p, &v, sizeof v);
}

}  // namespace byte_order

inline uint16_t LoadU16Le(const uint8_t* p) {
  return byte_order::Load<uint16_t, std::endian::little>(p);
}
inline int16_t LoadI16Le(const uint8_t* p) {
  return static_cast<int16_t>(LoadU16Le(p));
}
inline uint32_t LoadU32Le(const uint8_t* p) {
  return byte_order::Load<uint32_t, std::endian::little>(p);
}
inline uint64_t LoadU64Le(const uint8_t* p) {
  return byte_order::Load<uint64_t, std::endian::little>(p);
}
inline uint16_t LoadU16Be(const uint8_t* p) {
  return byte_order::Load<uint16_t, std::endian::big>(p);
}
inline void StoreU16Le(uint8_t* p, uint16_t v) {
  byte_order::Store<uint16_t, std::endian::little>(p, v);
}
inline void StoreI16Le(uint8_t* p, int16_t v) {
  StoreU16Le(p, static_cast<uint16_t>(v));
}
inline void StoreU32Le(uint8_t* p, uint32_t v) {
  byte_order::Store<uint32_t, std::endian::little>(p, v);
}
inline void StoreU64Le(uint8_t* p, uint64_t v) {
  byte_order::Store<uint64_t, std::endian::little>(p, v);
}
inline void StoreU16Be(uint8_t* p, uint16_t v) {
  byte_order::Store<uint16_t, std::endian::big>(p, v);
}
inline void StoreU32Be(uint8_t* p, uint32_t v) {
  byte_order::Store<uint32_t, std::endian::big>(p, v);
}
inline uint64_t LoadU64Be(const uint8_t* p) {
  return byte_order::Load<uint64_t, std::endian::big>(p);
}
inline void StoreU64Be(uint8_t* p, uint64_t v) {
  byte_order::Store<uint64_t, std::endian::big>(p, v);
}

class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  bool Ok() const { return ok_; }
  size_t Position() const { return position_; }
  size_t Remaining() const { return ok_ ? bytes_.size() - position_ : 0; }

  uint8_t U8() { return Take(1) ? bytes_[position_ - 1] : 0; }
  uint16_t U16Le() { return Take(2) ? LoadU16Le(&bytes_[position_ - 2]) : 0; }
  int16_t I16Le() { return static_cast<int16_t>(U16Le()); }
  uint32_t U32Le() { return Take(4) ? LoadU32Le(&bytes_[position_ - 4]) : 0; }
  uint16_t U16Be() { return Take(2) ? LoadU16Be(&bytes_[position_ - 2]) : 0; }
  // n bytes, or an empty span (and a failed reader) when fewer remain.
  std::span<const uint8_t> Bytes(size_t n) {
    if (!Take(n)) return {};
    return bytes_.subspan(position_ - n, n);
  }
  std::string Text(size_t n) {
    std::span<const uint8_t> b = Bytes(n);
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
  }
  void Skip(size_t n) { Take(n); }
  void Fail() { ok_ = false; }

 private:
  bool Take(size_t n) {
    if (!ok_ || n > bytes_.size() - position_) {
      ok_ = false;
      return false;
    }
    position_ += n;
    return true;
  }

  std::span<const uint8_t> bytes_;
  size_t position_ = 0;
  bool ok_ = true;
};

class ByteWriter {
 public:
  explicit ByteWriter(std::vector<uint8_t>& out) : out_(out) {}

  size_t Position() const { return out_.size(); }
  void U8(uint8_t v) { out_.push_back(v); }
  void U16Le(uint16_t v) {
    uint8_t b[2];
    StoreU16Le(b, v);
    out_.insert(out_.end(), b, b + 2);
  }
  void I16Le(int16_t v) { U16Le(static_cast<uint16_t>(v)); }
  void U32Le(uint32_t v) {
    uint8_t b[4];
    StoreU32Le(b, v);
    out_.insert(out_.end(), b, b + 4);
  }
  void Bytes(std::span<const uint8_t> bytes) {
    out_.insert(out_.end(), bytes.begin(), bytes.end());
  }
  void Text(std::string_view text) {
    out_.insert(out_.end(), reinterpret_cast<const uint8_t*>(text.data()),
                reinterpret_cast<const uint8_t*>(text.data()) + text.size());
  }

 private:
  std::vector<uint8_t>& out_;
};

}  // namespace sheetrun::program
