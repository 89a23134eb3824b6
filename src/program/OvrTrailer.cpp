/*
 * Writes the trailer behind a section and, from the position just past one, reads it back to find
 * where the section starts, filling found only when the magic, the length and the final seek all
 * hold.
 */
#include "program/OvrTrailer.h"

#include "program/ByteIo.h"

namespace sheetrun::program {

OvrResult LocateSection(CodecFile& file, SectionKind kind, LocatedSection& found) {
  int64_t end = file.Tell();
  if (end < kTrailerSize) return OvrResult::Improper();
  if (!file.Seek(end - kTrailerSize)) return {OvrFault::kSeekError, file.LastError()};
  uint8_t t[kTrailerSize];
  size_t got = file.Read(t, kTrailerSize);
  if (file.Failed()) return {OvrFault::kFileError, file.LastError()};
  if (got != kTrailerSize || LoadU32Le(t + 4) != kTrailerMagic) return OvrResult::Improper();
  uint32_t length = LoadU32Le(t);
  // The sum is made in 64 bits, so a huge length gives a negative start instead of wrapping. A
  // program section of 1000 bytes stores 1001, and 1001 + 7 covers its bytes and the 8 of the
  // trailer; a menu section of 1000 bytes stores 1000 and needs 8.
  int64_t back = static_cast<int64_t>(length) + (kind == SectionKind::kMenu ? 8 : 7);
  int64_t start = end - back;
  // The program section holds at least its settings block; any section at least its own bytes.
  int64_t bytes = end - kTrailerSize - start;
  if (start < 0 || bytes < (kind == SectionKind::kProgram ? 512 : 8)) return OvrResult::Improper();
  if (!file.Seek(start)) return {OvrFault::kSeekError, file.LastError()};
  found = {start, length, end - kTrailerSize};
  return OvrResult::Ok();
}

void WriteTrailer(CodecFile& file, uint32_t length) {
  uint8_t t[kTrailerSize];
  StoreU32Le(t, length);
  StoreU32Le(t + 4, kTrailerMagic);
  file.Write(t, kTrailerSize);
}

}  // namespace sheetrun::program
