/*
 * Translates line ends between a program's text and the wrapped file, which holds the only
 * position. Counts returned are characters on the caller's side, so they can be smaller than the
 * number of bytes moved in the file.
 */
#include "start/TextModeFile.h"

#include <vector>

namespace sheetrun::start {

host::IoResult TextModeFile::Read(std::span<uint8_t> buffer) {
  size_t out = 0;
  std::vector<uint8_t> raw(buffer.size());
  // Dropped CRs leave room, so reading goes on: with a buffer of 4 and "A CR LF B C", the first
  // pass yields 3 characters and the second asks for 1.
  while (out < buffer.size()) {
    const size_t want = buffer.size() - out;
    host::IoResult got = file_->Read(std::span(raw.data(), want));
    if (got.error != host::DosError::kNone) return {static_cast<int64_t>(out), got.error};
    if (got.count <= 0) break;
    const size_t count = static_cast<size_t>(got.count);
    for (size_t i = 0; i < count; ++i) {
      const uint8_t c = raw[i];
      if (c == kEndOfText) {
        // Stand at the Ctrl+Z, so that every later read ends there too.
        file_->Seek(file_->Tell() - static_cast<int64_t>(count - i));
        return {static_cast<int64_t>(out), host::DosError::kNone};
      }
      if (c == '\r') {
        // A CR ending the block needs a look at the next byte, which is then given back; a CR
        // without LF is kept.
        if (i + 1 < count) {
          if (raw[i + 1] == '\n') continue;
        } else {
          uint8_t next = 0;
          host::IoResult peek = file_->Read(std::span(&next, 1));
          if (peek.error == host::DosError::kNone && peek.count == 1) {
            file_->Seek(file_->Tell() - 1);
            if (next == '\n') continue;
          }
        }
      }
      buffer[out++] = c;
    }
  }
  return {static_cast<int64_t>(out), host::DosError::kNone};
}

host::IoResult TextModeFile::Write(std::span<const uint8_t> bytes) {
  std::vector<uint8_t> raw;
  raw.reserve(bytes.size() + bytes.size() / 8 + 1);
  for (uint8_t c : bytes) {
    if (c == '\n') raw.push_back('\r');
    raw.push_back(c);
  }
  host::IoResult put = file_->Write(raw);
  if (put.count == static_cast<int64_t>(raw.size())) {
    return {static_cast<int64_t>(bytes.size()), put.error};
  }
  // A short write: count the characters whose bytes all reached the file.
  int64_t written = 0;
  // For "a LF b" with 2 bytes written, the LF would need 3, so the answer is 1.
  int64_t used = 0;
  for (uint8_t c : bytes) {
    used += c == '\n' ? 2 : 1;
    if (used > put.count) break;
    ++written;
  }
  return {written, put.error};
}

}  // namespace sheetrun::start
