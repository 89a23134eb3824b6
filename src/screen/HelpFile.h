#pragma once
// The application's help file: numbered pages of text lines, some linking to another page.
//
//   bytes 0-1   page count N (16-bit)          all numbers little-endian; positions 1-based
//   bytes 2-5   index position P (32-bit)
//   at P        one 32-bit start position per page, in reverse page order (page N first)
//   a page      lines: a 16-bit length L and L bytes, the text, optionally a zero byte and the
//               decimal digits of the page the line links to
//
// A page runs from its start to the next page's start (the last page to the index, or to the end
// of the file when it lies behind the index); a page whose start is the next one's is empty. The
// file is outside input: the header and the whole index are checked when it is opened, every
// line length against the page it is in, and a link to no page of the file is plain text.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/DosFileSystem.h"

namespace sheetrun::screen {

struct HelpLine {
  std::string text;
  int link = 0;  // the page it links to; 0 for plain text
  friend bool operator==(const HelpLine&, const HelpLine&) = default;
};

class HelpFile {
 public:
  static constexpr int kPageLines = 18;
  static constexpr int kHeaderBytes = 6;

  enum class Result {
    kLoaded,
    kEmpty,       // a page without lines
    kNoSuchPage,  // outside 1..N
    kDamaged,     // a read that failed, or bytes that do not hold together
  };

  // Reads the header and the index; kDamaged (and nothing open) when they do not hold together.
  Result Open(std::unique_ptr<host::DosFile> file);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }
  int PageCount() const { return static_cast<int>(starts_.size()); }

  // Up to 18 lines of the page, never past its end.
  Result LoadPage(int page, std::vector<HelpLine>& lines);

 private:
  bool ReadAt(int64_t offset, uint8_t* bytes, size_t count);

  std::unique_ptr<host::DosFile> file_;
  int64_t size_ = 0;
  // Zero-based file offsets of each page's first byte and of the byte after its last.
  std::vector<int64_t> starts_;
  std::vector<int64_t> ends_;
};

}  // namespace sheetrun::screen
