/*
 * Checks a help file's index once and then serves its pages one at a time. Open takes over the
 * file and turns the index into two tables of zero-based offsets, starts_ and ends_; LoadPage
 * relies on their bounds and splits a page's bytes into lines. Both read through ReadAt, and the
 * file stays open between pages. An Open that fails leaves nothing open, not even the file held
 * before.
 */
#include "screen/HelpFile.h"

#include <algorithm>

namespace sheetrun::screen {

namespace {

// The page count is a 16-bit word, so no page number is above 65535.
constexpr size_t kMostLinkDigits = 5;

uint32_t U32(const uint8_t* b) {
  return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
         static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
}
uint16_t U16(const uint8_t* b) {
  return static_cast<uint16_t>(b[0] | b[1] << 8);
}

}  // namespace

// Fills all count bytes or fails. Read may hand back fewer bytes than asked, so the loop goes on
// from where it stopped; a count of 0 is a failure, or the loop would never end.
bool HelpFile::ReadAt(int64_t offset, uint8_t* bytes, size_t count) {
  if (offset < 0 || offset + static_cast<int64_t>(count) > size_) return false;
  if (file_->Seek(offset) != host::DosError::kNone) return false;
  size_t got = 0;
  while (got < count) {
    const host::IoResult r = file_->Read(std::span<uint8_t>(bytes + got, count - got));
    if (r.error != host::DosError::kNone || r.count <= 0) return false;
    got += static_cast<size_t>(r.count);
  }
  return true;
}

HelpFile::Result HelpFile::Open(std::unique_ptr<host::DosFile> file) {
  Close();
  if (!file) return Result::kDamaged;
  file_ = std::move(file);
  size_ = file_->Size();
  uint8_t header[kHeaderBytes];
  if (size_ < kHeaderBytes || !ReadAt(0, header, sizeof header)) {
    Close();
    return Result::kDamaged;
  }
  const int count = U16(header);
  // Widened before the subtraction, so a position of 0 becomes -1 and is refused below instead of
  // wrapping to a huge offset.
  const int64_t index = static_cast<int64_t>(U32(header + 2)) - 1;
  // With 3 pages and P = 101 the index fills offsets 100 to 111, so the file needs at least 112
  // bytes.
  if (count == 0 || index < kHeaderBytes || index + 4 * static_cast<int64_t>(count) > size_) {
    Close();
    return Result::kDamaged;
  }
  std::vector<uint8_t> entries(static_cast<size_t>(count) * 4);
  if (!ReadAt(index, entries.data(), entries.size())) {
    Close();
    return Result::kDamaged;
  }
  starts_.assign(static_cast<size_t>(count), 0);
  for (int p = 1; p <= count; ++p) {
    // Page p's entry is at P + 4 * (N - p).
    const int64_t start =
        static_cast<int64_t>(U32(&entries[static_cast<size_t>(count - p) * 4])) - 1;
    // A start equal to the size passes: it is an empty last page at the end of the file.
    if (start < kHeaderBytes || start > size_) {
      Close();
      return Result::kDamaged;
    }
    starts_[static_cast<size_t>(p - 1)] = start;
  }
  ends_.assign(static_cast<size_t>(count), 0);
  for (int p = 1; p <= count; ++p) {
    const int64_t start = starts_[static_cast<size_t>(p - 1)];
    int64_t end = 0;
    if (p < count) {
      end = starts_[static_cast<size_t>(p)];
    } else {
      end = start <= index ? index : size_;
    }
    // Starts may repeat but not go down from page to page; LoadPage needs end - start not to be
    // negative.
    if (end < start) {
      Close();
      return Result::kDamaged;
    }
    ends_[static_cast<size_t>(p - 1)] = end;
  }
  return Result::kLoaded;
}

void HelpFile::Close() {
  file_.reset();
  starts_.clear();
  ends_.clear();
  size_ = 0;
}

HelpFile::Result HelpFile::LoadPage(int page, std::vector<HelpLine>& lines) {
  if (!IsOpen() || page < 1 || page > PageCount()) return Result::kNoSuchPage;
  const int64_t start = starts_[static_cast<size_t>(page - 1)];
  const int64_t end = ends_[static_cast<size_t>(page - 1)];
  if (start == end) return Result::kEmpty;
  // Eighteen lines of the longest kind are all a page can show.
  const int64_t most = static_cast<int64_t>(kPageLines) * (2 + 0xFFFF);
  // At most 18 * 65537 = 1179666 bytes, whatever the index claims.
  std::vector<uint8_t> bytes(static_cast<size_t>(std::min(end - start, most)));
  if (!ReadAt(start, bytes.data(), bytes.size())) return Result::kDamaged;
  std::vector<HelpLine> read;
  size_t at = 0;
  while (at < bytes.size() && static_cast<int>(read.size()) < kPageLines) {
    if (bytes.size() - at < 2) return Result::kDamaged;
    const size_t length = U16(&bytes[at]);
    at += 2;
    if (length > bytes.size() - at) return Result::kDamaged;
    const std::string_view line(reinterpret_cast<const char*>(&bytes[at]), length);
    at += length;
    HelpLine help;
    const size_t zero = line.find('\0');
    help.text = std::string(line.substr(0, zero));
    // "Copy", a zero byte and "12" give the text "Copy" and link 12 if the file has 12 pages.
    if (zero != std::string_view::npos) {
      const std::string_view digits = line.substr(zero + 1);
      bool number = !digits.empty() && digits.size() <= kMostLinkDigits;
      int link = 0;
      for (const char c : digits) {
        if (c < '0' || c > '9') {
          number = false;
          break;
        }
        link = link * 10 + (c - '0');
      }
      // A link to no page of the file is plain text.
      if (number && link >= 1 && link <= PageCount()) help.link = link;
    }
    read.push_back(std::move(help));
  }
  // The caller's lines change only here, once the page has been read without damage.
  lines = std::move(read);
  return Result::kLoaded;
}

}  // namespace sheetrun::screen
