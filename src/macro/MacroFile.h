#pragma once
// The one text file of the macro file commands, opened without text translation in one of four
// modes: R reads an existing file (others may read and write it), W creates or empties one (others
// may do neither), M reads and writes an existing one, A the same with every write at its end
// (others may read both). Files go through the program's file opener, so its sharing rules and
// its end-of-run closing hold; directories and devices are refused as the other readers refuse
// them, and a read takes at most 240 bytes.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "host/DosFileSystem.h"
#include "start/FileOpen.h"

namespace sheetrun::macro {

class MacroFile {
 public:
  static constexpr int kMaxRead = 240;

  MacroFile(start::FileOpener& opener, host::DosFileSystem& files)
      : opener_(opener), files_(files) {}

  // Any open file is closed first. mode: one of R, W, M, A (either case). False when the file
  // could not be opened (nothing is open then).
  bool Open(std::string_view name, char mode);
  void Close() { file_.reset(); }
  bool IsOpen() const { return file_ != nullptr; }
  bool AtEnd() const;

  // Up to count bytes (0..240) from the current position; false on a read error.
  bool Read(int count, std::string& out);
  // Bytes up to a line feed, the end or 240 bytes; carriage returns and line feeds are not kept.
  bool ReadLine(std::string& out);
  // The whole text or nothing: false when not every byte was written.
  bool Write(std::string_view text);
  // Bytes from the start; false on a failed seek.
  bool SetPosition(int64_t offset);
  int64_t Position() const;
  int64_t Size() const;

 private:
  start::FileOpener& opener_;
  host::DosFileSystem& files_;
  std::unique_ptr<host::DosFile> file_;
  bool append_ = false;
};

}  // namespace sheetrun::macro
