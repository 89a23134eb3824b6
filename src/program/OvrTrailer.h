#pragma once
// The 8-byte trailer that ends each section of OVR data (length, then the magic 1DEBED5Ch), and
// finding a section backwards from the position just past its trailer. The menu section's length
// is its byte count; the program section's is its byte count plus 1.
#include <cstdint>

#include "program/CodecFile.h"
#include "program/OvrFault.h"

namespace sheetrun::program {

inline constexpr uint32_t kTrailerMagic = 0x1DEBED5Cu;
inline constexpr uint32_t kMenuSectionMagic = 0x498F3A94u;
inline constexpr int kTrailerSize = 8;

enum class SectionKind { kMenu, kProgram };

struct LocatedSection {
  int64_t start = 0;    // the section's first byte
  uint32_t length = 0;  // as the trailer gives it
  int64_t trailer = 0;  // where the trailer starts
};

// From the current position, steps back over a trailer and to the section's start, and leaves the
// file there. A wrong magic, or a length reaching before the start of the file, is improper data.
OvrResult LocateSection(CodecFile& file, SectionKind kind, LocatedSection& found);

void WriteTrailer(CodecFile& file, uint32_t length);

}  // namespace sheetrun::program
