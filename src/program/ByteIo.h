#pragma once
// Little- and big-endian readers and writers for the stored byte formats. A ByteReader never reads
// past its bytes: a field that does not fit leaves the reader failed, every later field reads as 0,
// and the caller checks Ok() once after a group of fields.
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sheetrun::program {

inline uint16_t LoadU16Le(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline int16_t LoadI16Le(const uint8_t* p) {
  return static_cast<int16_t>(LoadU16Le(p));
}
inline uint32_t LoadU32Le(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline uint16_t LoadU16Be(const uint8_t* p) {
  return static_cast<uint16_t>((p[0] << 8) | p[1]);
}
inline void StoreU16Le(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void StoreI16Le(uint8_t* p, int16_t v) {
  StoreU16Le(p, static_cast<uint16_t>(v));
}
inline void StoreU32Le(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void StoreU16Be(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
}
inline void StoreU32Be(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}
inline uint64_t LoadU64Be(const uint8_t* p) {
  uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v = (v << 8) | p[i];
  return v;
}
inline void StoreU64Be(uint8_t* p, uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(v >> (56 - 8 * i));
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
