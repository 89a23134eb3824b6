#pragma once
// The bytes of a worksheet file, plain or packed, as the record layer sees them: exact reads and
// plain writes, with the magic and the codec stream handled here. A reader asked for more bytes
// than the file has says so; whether that was a device error is told apart by IoFailed().
#include <cstdint>
#include <span>

#include "program/CodecDecoder.h"
#include "program/CodecEncoder.h"
#include "program/CodecFile.h"

namespace sheetrun::files {

class WorksheetInput {
 public:
  enum class StartResult {
    kOk,
    kWrongForm,  // a packed file without the magic, or a plain file that has it
    kIoError,
  };

  WorksheetInput(program::CodecFile& file, bool packed) : file_(file), packed_(packed) {}
  ~WorksheetInput() { End(); }
  WorksheetInput(const WorksheetInput&) = delete;
  WorksheetInput& operator=(const WorksheetInput&) = delete;

  // Compares the first four bytes with the magic; a packed file's codec stream starts behind it.
  StartResult Start();
  // Exactly count bytes, or false (short file, broken stream or device error).
  bool Read(uint8_t* destination, size_t count);
  bool Read(std::span<uint8_t> destination) { return Read(destination.data(), destination.size()); }
  // Whether the file layer reported an error (as opposed to a file that ended or lied).
  bool IoFailed() const { return file_.Failed(); }
  // Ends the codec stream of a packed file; reading after this fails.
  void End();

 private:
  program::CodecFile& file_;
  bool packed_;
  bool started_ = false;
  bool ended_ = false;
  program::Decoder decoder_;
  // A plain file's first bytes, read to look for the magic, are handed out before the file's.
  uint8_t lead_[4] = {};
  size_t lead_count_ = 0;
  size_t lead_next_ = 0;
};

class WorksheetOutput {
 public:
  WorksheetOutput(program::CodecFile& file, bool packed) : file_(file), packed_(packed) {}
  WorksheetOutput(const WorksheetOutput&) = delete;
  WorksheetOutput& operator=(const WorksheetOutput&) = delete;

  // A packed file: the magic, then the codec stream starts.
  void Start();
  void Write(const uint8_t* bytes, size_t count) {
    if (packed_) {
      encoder_.EncoderWrite(count, bytes);
    } else {
      file_.Write(bytes, count);
    }
  }
  void Write(std::span<const uint8_t> bytes) { Write(bytes.data(), bytes.size()); }
  // Closes the codec stream with its end code (packed) and flushes the file's buffer.
  bool Finish();
  bool Failed() const { return file_.Failed(); }

 private:
  program::CodecFile& file_;
  bool packed_;
  program::Encoder encoder_;
};

}  // namespace sheetrun::files
