/*
 * Makes test inputs by copying a seed and applying a few random edits, some aimed at length and
 * count fields, some splicing in other seeds or dictionary words. Next moves state_ on at each
 * call, so its numbers depend only on the starting state and how many were drawn before. Adding,
 * removing or reordering a draw therefore changes the inputs that follow. The dictionary parser
 * stands apart and uses no random numbers.
 */
#include "ReplayMutator.h"

#include <algorithm>
#include <cctype>

namespace sheetrun::fuzz {
namespace {

// Values that lengths, counts and flags are most often wrong with.
constexpr uint8_t kOddBytes[] = {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF,
                                 '0',  '"',  ',',  '\r', '\n', '-'};
// A two-byte field keeps only the low 16 bits of these: 0x10000 is then written as 0, 0xFFFFFFFE
// as 0xFFFE.
constexpr uint32_t kOddWords[] = {
    0,      1,      2,       0x7F,       0x80,        0xFF,        0x100,       0x7FFF,
    0x8000, 0xFFFF, 0x10000, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu, 0xFFFFFFFEu, 0x1DEBED5Cu};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // The cast to unsigned char matters: tolower is undefined for negative values, which a plain
  // char may hold.
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

uint64_t ReplayMutator::Next() {
  // splitmix64: the same numbers on every machine and library.
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Needs at least one seed, since it indexes the list at once. Edits pile up on the same copy, and
// the size is cut back only after the last, so b may pass kMaxSize in between.
Bytes ReplayMutator::Mutate(const std::vector<Bytes>& seeds) {
  Bytes b = seeds[Below(seeds.size())];
  size_t changes = 1 + Below(4);
  for (size_t i = 0; i < changes; ++i) MutateOnce(b, seeds);
  if (b.size() > kMaxSize) b.resize(kMaxSize);
  return b;
}

void ReplayMutator::SmashField(Bytes& b) {
  size_t width = Below(2) ? 4 : 2;
  if (b.size() < width) return;
  // The + 1 lets a field end on the last byte: with 10 bytes and width 4, at runs from 0 to 6.
  size_t at = Below(b.size() - width + 1);
  uint32_t v;
  switch (Below(4)) {
    case 0:
      // Counted from the field's own first byte: at 6 of 10 this gives 4, and the next case 3, 4
      // or 5.
      v = static_cast<uint32_t>(b.size() - at);
      break;  // what remains, and around it
    case 1:
      v = static_cast<uint32_t>(b.size() - at + Below(3)) - 1;
      break;
    case 2:
      v = static_cast<uint32_t>(Next());
      break;
    default:
      v = kOddWords[Below(std::size(kOddWords))];
      break;
  }
  bool big_endian = Below(4) == 0;
  for (size_t i = 0; i < width; ++i) {
    size_t shift = 8 * (big_endian ? width - 1 - i : i);
    b[at + i] = static_cast<uint8_t>(v >> shift);
  }
}

void ReplayMutator::MutateOnce(Bytes& b, const std::vector<Bytes>& seeds) {
  switch (Below(10)) {
    case 0:  // flip one bit
      if (!b.empty()) b[Below(b.size())] ^= static_cast<uint8_t>(1u << Below(8));
      break;
    case 1:  // an odd or a random byte
      if (!b.empty())
        b[Below(b.size())] =
            Below(2) ? kOddBytes[Below(std::size(kOddBytes))] : static_cast<uint8_t>(Next());
      break;
    case 2: {  // insert random bytes, or one byte repeated
      // Three times in four 1 to 8 bytes, otherwise 1 to 300.
      size_t n = 1 + Below(Below(4) ? 8 : 300);
      Bytes extra(n, static_cast<uint8_t>(Next()));
      if (Below(2))
        for (uint8_t& x : extra) x = static_cast<uint8_t>(Next());
      b.insert(b.begin() + static_cast<ptrdiff_t>(Below(b.size() + 1)), extra.begin(), extra.end());
      break;
    }
    case 3: {  // erase a range
      if (b.empty()) break;
      size_t at = Below(b.size());
      size_t n = 1 + Below(std::min<size_t>(b.size() - at, 64));
      b.erase(b.begin() + static_cast<ptrdiff_t>(at), b.begin() + static_cast<ptrdiff_t>(at + n));
      break;
    }
    case 4:  // cut the input short
      b.resize(Below(b.size() + 1));
      break;
    case 5:
    case 6:  // a length or a count that lies
      SmashField(b);
      break;
    case 7: {  // copy a chunk over another place
      if (b.size() < 2) break;
      size_t from = Below(b.size());
      size_t n = 1 + Below(std::min<size_t>(b.size() - from, 128));
      // Copied out first, because the insert below may move b's storage and the two places may
      // overlap.
      Bytes chunk(b.begin() + static_cast<ptrdiff_t>(from),
                  b.begin() + static_cast<ptrdiff_t>(from + n));
      size_t to = Below(b.size() + 1);
      if (Below(2)) {
        b.insert(b.begin() + static_cast<ptrdiff_t>(to), chunk.begin(), chunk.end());
      } else {
        // Stops at the end of b, so overwriting never makes the input longer.
        for (size_t i = 0; i < n && to + i < b.size(); ++i) b[to + i] = chunk[i];
      }
      break;
    }
    case 8: {  // the front of this input with the back of another seed
      const Bytes& other = seeds[Below(seeds.size())];
      size_t keep = Below(b.size() + 1);
      size_t from = Below(other.size() + 1);
      b.resize(keep);
      b.insert(b.end(), other.begin() + static_cast<ptrdiff_t>(from), other.end());
      break;
    }
    default: {  // a dictionary word, inserted or written over
      // Without a dictionary this turn goes to another field change.
      if (words_.empty()) {
        SmashField(b);
        break;
      }
      const Bytes& w = words_[Below(words_.size())];
      size_t at = Below(b.size() + 1);
      // A word that would run past the end is inserted even when overwriting was drawn.
      if (Below(2) || at + w.size() > b.size()) {
        b.insert(b.begin() + static_cast<ptrdiff_t>(at), w.begin(), w.end());
      } else {
        std::copy(w.begin(), w.end(), b.begin() + static_cast<ptrdiff_t>(at));
      }
      break;
    }
  }
}

std::vector<Bytes> ReplayMutator::ReadDictionary(const std::string& text) {
  std::vector<Bytes> words;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + pos, end - pos);
    pos = end + 1;
    size_t open = line.find('"');
    size_t first = line.find_first_not_of(" \t");
    // The quote test must come first: a blank line has no first character to index, but a line
    // with a quote does.
    if (open == std::string_view::npos || line[first] == '#') continue;
    Bytes word;
    bool closed = false;
    for (size_t i = open + 1; i < line.size(); ++i) {
      char c = line[i];
      if (c == '"') {
        closed = true;
        break;
      }
      if (c == '\\' && i + 1 < line.size()) {
        char e = line[++i];
        // \x41 becomes the byte 65. Without two hex digits after it, the x stands for itself, as
        // does any other escaped character, so \" does not close the word.
        if (e == 'x' && i + 2 < line.size() && HexDigit(line[i + 1]) >= 0 &&
            HexDigit(line[i + 2]) >= 0) {
          word.push_back(static_cast<uint8_t>(HexDigit(line[i + 1]) * 16 + HexDigit(line[i + 2])));
          i += 2;
        } else {
          word.push_back(static_cast<uint8_t>(e));
        }
        continue;
      }
      word.push_back(static_cast<uint8_t>(c));
    }
    // Unclosed and empty words are dropped; text after the closing quote is ignored.
    if (closed && !word.empty()) words.push_back(std::move(word));
  }
  return words;
}

}  // namespace sheetrun::fuzz
