/*
 * Converts between the three colour tables and a codec stream. Reading takes the file into memory,
 * decodes 72 bytes, splits them into tables and then encodes these again through WriteColourFile
 * to compare with the input. Because of that comparison, a change to what is written also changes
 * which files are accepted.
 */
#include "commands/ColourFile.h"

#include <memory>
#include <vector>

#include "host/BorrowedFile.h"
#include "program/CodecDecoder.h"
#include "program/CodecEncoder.h"
#include "program/CodecFile.h"
#include "program/CodecMemoryFile.h"

namespace sheetrun::commands {

namespace {

constexpr size_t kTableBytes = 24;
constexpr size_t kFileBytes = 3 * kTableBytes;
constexpr size_t kMostFileBytes = 1024;

}  // namespace

ColourFileResult ReadColourFile(host::DosFile& file, ColourFileTables& tables,
                                host::DosError& error) {
  // A colour file is a few dozen bytes; anything much longer is not one.
  std::vector<uint8_t> bytes(kMostFileBytes + 1);
  size_t got = 0;
  // Read may deliver less than was asked for, so it is repeated until the buffer is full or
  // nothing more comes. The buffer's one extra byte tells a file of 1024 bytes from a longer one.
  while (got < bytes.size()) {
    const host::IoResult r = file.Read(std::span<uint8_t>(bytes.data() + got, bytes.size() - got));
    if (r.error != host::DosError::kNone) {
      error = r.error;
      return ColourFileResult::kFileError;
    }
    if (r.count <= 0) break;
    got += static_cast<size_t>(r.count);
  }
  if (got > kMostFileBytes) return ColourFileResult::kNotColourFile;
  bytes.resize(got);

  std::array<uint8_t, kFileBytes> content{};
  {
    // The decoder works on a copy, which leaves bytes intact for the comparison below.
    program::CodecFile codec(
        std::make_unique<program::CodecMemoryFile>(std::make_shared<std::vector<uint8_t>>(bytes)));
    program::Decoder decoder;
    decoder.DecoderStart(codec);
    const bool read = decoder.DecoderRead(content);
    decoder.DecoderEnd();
    if (!read || decoder.Failed()) return ColourFileResult::kNotColourFile;
  }
  ColourFileTables read_tables;
  for (size_t i = 0; i < kTableBytes; ++i) {
    // The tables lie one after another: for i = 0 the three sources are content[0], content[24]
    // and content[48].
    read_tables.colour[i] = content[i];
    read_tables.black_and_white[i] = content[kTableBytes + i];
    read_tables.monochrome[i] = content[2 * kTableBytes + i];
  }
  // The stream holds exactly the three tables when it is what writing them gives: a stream of
  // more or fewer bytes decodes its first 72 all the same.
  program::CodecMemoryFile again;
  host::DosError ignored = host::DosError::kNone;
  WriteColourFile(again, read_tables, ignored);
  if (*again.Bytes() != bytes) return ColourFileResult::kNotColourFile;
  // Assigned only after every check has passed, so a failed read leaves the caller's tables as
  // they were.
  tables = read_tables;
  return ColourFileResult::kDone;
}

ColourFileResult WriteColourFile(host::DosFile& file, const ColourFileTables& tables,
                                 host::DosError& error) {
  // CodecFile takes ownership of the file object it is given, so the caller's file goes in through
  // a wrapper.
  program::CodecFile codec(std::make_unique<host::BorrowedFile>(file));
  program::Encoder encoder;
  encoder.EncoderStart(codec);
  encoder.EncoderWrite(tables.colour);
  encoder.EncoderWrite(tables.black_and_white);
  encoder.EncoderWrite(tables.monochrome);
  encoder.EncoderFlush();
  // Follows EncoderFlush, since the encoder must hand over its last output before the codec file
  // can pass it on.
  if (!codec.Flush() || codec.Failed()) {
    error = codec.LastError();
    return ColourFileResult::kFileError;
  }
  return ColourFileResult::kDone;
}

}  // namespace sheetrun::commands
