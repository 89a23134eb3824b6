/*
 * Starts the store, handles its errors and moves records to open or close gaps in the sorted
 * sequence. InsertGap and RemoveRecords follow one order: formula code goes back to addresses, the
 * found cell is forgotten, the records move, and then the column index is shifted to match.
 * MoveRecords does the copying page by page and knows nothing of columns.
 */
#include "cells/CellStore.h"

#include <algorithm>
#include <cstring>

#include "cells/TextBuilder.h"

namespace sheetrun::cells {

CellStore::CellStore(host::DosFileSystem& files, host::ExpandedMemory& emm,
                     StoreErrorReporter& reporter, TextBuilder& builder, VmBudget budget)
    : vm_(files, emm, *this, budget), reporter_(reporter), builder_(builder), texts_(vm_) {
  vm_.WatchCurrentCell(&found_.pointer);
}

CellStore::~CellStore() = default;

bool CellStore::StoreInit(std::string_view vm_path) {
  index_.Clear();
  attributes_.Clear();
  found_ = FoundCell{};
  insertion_ = StorePosition{};
  error_code_ = StoreError::kNone;
  cursor_column_ = -1;
  cursor_ = 0;
  cursor_row_ = 0;
  range_ = CellRange{};
  walk_done_ = true;
  texts_.Reset();
  // On this host the memory layer's clean-up is its destructor, which runs at every end.
  vm_.StartVirtualMemory(vm_path);
  vm_.WatchCurrentCell(&found_.pointer);
  if (vm_.AllocateCellPage() < 0) return false;
  return texts_.Init();
}

// Returns for a bad coordinate, a full table, or an out-of-memory rescue that saved; any other
// outcome throws StoreFatalError, so callers must still handle failure after a normal return.
void CellStore::ReportStoreError(StoreError code) {
  error_code_ = code;
  const int err_no = ErrNoOf(code);
  const std::string_view text = reporter_.ErrorText(err_no);
  switch (code) {
    case StoreError::kInvalidCoordinate: {
      ValueStack& stack = builder_.Stack();
      // The message joins the text already on top of the stack, so the offending input is shown in
      // front of it.
      if (stack.Top() > 0 && stack.TopLevel().IsText()) {
        builder_.AppendBytes(text);
      } else {
        builder_.PushText(text);
      }
      reporter_.ShowStoreError(err_no, builder_.TopText());
      return;
    }
    case StoreError::kNameTableFull:
    case StoreError::kAttributeTableOverflow:
      // These refuse the command that caused them; the user's data stays in memory.
      reporter_.ShowStoreError(err_no, text);
      return;
    case StoreError::kOutOfMemory:
      texts_.GiveBackEmptyResultPage();
      // Asks again until the answer is kSaved or kCannotSave; the latter falls through to the
      // fatal end.
      for (;;) {
        const RescueAnswer answer = reporter_.RescueOutOfMemory();
        if (answer == RescueAnswer::kSaved) {
          error_code_ = StoreError::kNone;
          return;
        }
        if (answer == RescueAnswer::kCannotSave) break;
      }
      [[fallthrough]];
    default:
      reporter_.EndAfterStoreError(err_no, text);
      throw StoreFatalError(code, text);
  }
}

// Pages taken before a failure stay allocated.
bool CellStore::EnsureCellPages(int page) {
  while (vm_.CellPageCount() <= page) {
    if (vm_.AllocateCellPage() < 0) return false;
  }
  return true;
}

void CellStore::BeforeCellsMove(int first_column) {
  // Keys past the last worksheet column sort after the cells, so a move starting there leaves
  // worksheet cells in place.
  if (code_ != nullptr && first_column <= kLastWorksheetKey) code_->ReturnToAddressForm();
}

// Source and target may overlap, so a move to higher numbers copies from the end and a move to
// lower ones from the start. Each step stops at a page edge on either side: moving records 1364
// and 1365 up by one takes 1365 to 1366 first, then 1364 across to page 1.
void CellStore::MoveRecords(int32_t from, int32_t to, int32_t count) {
  if (count <= 0 || from == to) return;
  constexpr int32_t R = kRecordsPerPage;
  const bool backward = to > from;
  int32_t done = 0;
  while (done < count) {
    int32_t n;
    int32_t src;
    int32_t dst;
    if (backward) {
      const int32_t src_end = from + count - done;
      const int32_t dst_end = to + count - done;
      n = std::min({count - done, (src_end - 1) % R + 1, (dst_end - 1) % R + 1});
      src = src_end - n;
      dst = dst_end - n;
    } else {
      src = from + done;
      dst = to + done;
      n = std::min({count - done, R - src % R, R - dst % R});
    }
    const int src_page = src / R;
    const int dst_page = dst / R;
    const size_t src_offset = static_cast<size_t>(src % R) * kRecordBytes;
    const size_t dst_offset = static_cast<size_t>(dst % R) * kRecordBytes;
    const size_t bytes = static_cast<size_t>(n) * kRecordBytes;
    if (src_page == dst_page) {
      uint8_t* p = vm_.AccessPage(src_page);
      std::memmove(p + dst_offset, p + src_offset, bytes);
    } else {
      // The source page stays locked while the target is brought in, as that access could
      // otherwise push it out.
      PageLock lock(vm_, src_page);
      const uint8_t* s = vm_.AccessPageForReading(src_page);
      uint8_t* d = vm_.AccessPage(dst_page);
      std::memcpy(d + dst_offset, s + src_offset, bytes);
    }
    done += n;
  }
}

bool CellStore::InsertGap(int column, int32_t at, int32_t n) {
  const int32_t end = index_.End();
  // Pages are secured before anything moves, so a failure leaves the sequence as it was.
  if (!EnsureCellPages(PositionOf(end + n).page)) return false;
  BeforeCellsMove(column);
  ForgetFoundCell();
  MoveRecords(at, at + n, end - at);
  // The column keeps its start and grows by n, while later columns start n records further on. The
  // gap still holds old bytes, which the caller must overwrite.
  index_.ShiftFrom(column + 1, n);
  return true;
}

void CellStore::RemoveRecords(int column, int32_t at, int32_t n) {
  if (n <= 0) return;
  const int32_t end = index_.End();
  BeforeCellsMove(column);
  ForgetFoundCell();
  // Closes the gap by moving the tail down, the later columns' records included.
  MoveRecords(at + n, at, end - at - n);
  index_.ShiftFrom(column + 1, -n);
}

}  // namespace sheetrun::cells
