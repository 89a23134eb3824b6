/*
 * Stores formula code one after another in pages whose numbers count down from kFirstPage. Append
 * puts each formula whole into one page, linking to a new page when the current one lacks room,
 * and Finish then restores the end marker after the last formula. finished_ records whether that
 * two-byte marker is present, so that it is removed before more code goes in.
 */
#include "formula/CodeArea.h"

#include "formula/Opcodes.h"

namespace sheetrun::formula {

void CodeArea::Clear() {
  pages_.assign(1, {});
  end_ = Start();
  formulas_ = 0;
  // Must be false before Finish, which would otherwise cut two bytes from an empty page.
  finished_ = false;
  bound_ = false;
  Finish();
}

void CodeArea::Finish() {
  auto& page = pages_.back();
  if (finished_) page.resize(page.size() - 2);
  end_ = CodePosition{static_cast<uint16_t>(kFirstPage - (pages_.size() - 1)),
                      static_cast<uint16_t>(page.size())};
  page.push_back(static_cast<uint8_t>(op::End & 0xFF));
  page.push_back(static_cast<uint8_t>(op::End >> 8));
  finished_ = true;
}

bool CodeArea::Append(std::span<const uint8_t> code, CodePosition& where) {
  // Room is kept for the page change (4 bytes) or the closing 259 (2 bytes).
  if (code.size() + 4 > kPageSize) return false;
  if (finished_) {
    pages_.back().resize(pages_.back().size() - 2);
    finished_ = false;
  }
  if (pages_.back().size() + code.size() + 4 > kPageSize) {
    if (pages_.size() >= 2000) return false;
    // The page about to be added has index pages_.size(), so the link from the first page names
    // kFirstPage - 1.
    uint16_t next = static_cast<uint16_t>(kFirstPage - pages_.size());
    auto& page = pages_.back();
    page.push_back(static_cast<uint8_t>(op::Eof));
    page.push_back(0);
    page.push_back(static_cast<uint8_t>(next & 0xFF));
    page.push_back(static_cast<uint8_t>(next >> 8));
    pages_.emplace_back();
  }
  // Taken afresh, since emplace_back may have moved the pages.
  auto& page = pages_.back();
  where = CodePosition{static_cast<uint16_t>(kFirstPage - (pages_.size() - 1)),
                       static_cast<uint16_t>(page.size())};
  page.insert(page.end(), code.begin(), code.end());
  ++formulas_;
  Finish();
  return true;
}

// An unknown page number gives an empty span. A later Append or Clear can reallocate the bytes, so
// the span must not be kept across them.
std::span<uint8_t> CodeArea::Page(uint16_t number) {
  if (number > kFirstPage || static_cast<size_t>(kFirstPage - number) >= pages_.size()) return {};
  return pages_[kFirstPage - number];
}

std::span<const uint8_t> CodeArea::Page(uint16_t number) const {
  if (number > kFirstPage || static_cast<size_t>(kFirstPage - number) >= pages_.size()) return {};
  return pages_[kFirstPage - number];
}

}  // namespace sheetrun::formula
