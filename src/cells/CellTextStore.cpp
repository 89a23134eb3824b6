/*
 * Keeps texts that outgrow their records in pages of 12-byte chunks. The first chunk of a page is
 * a header with the free count and the head of a free list threaded through the others. Store
 * finds room, gives the old chain back and takes a new one; Read and Release follow a chain by a
 * length worked out from the record's count and flags, not by an end mark. Result texts fill their
 * own pages from front to back. Reset, which Init calls, must run first, since it sizes the slot
 * table that AddChunkPage writes into.
 */
#include "cells/CellTextStore.h"

#include <cstring>

#include "cells/LittleEndian.h"
#include "cells/TextBuilder.h"

namespace sheetrun::cells {

namespace {
constexpr int kFreeCountWord = 0;   // header bytes 0-1
// Offset 0 is the header itself, so a 0 here or in a free chunk's link stands for no chunk.
constexpr int kFirstFreeWord = 10;  // header bytes 10-11 (word 5)
constexpr int kLinkByte = 10;
constexpr int kChunkBody = 10;
// With no successor to name, the last chunk gives its two link bytes to text as well, so a walk
// has to count chunks.
constexpr int kLastChunkBody = 12;
}  // namespace

void CellTextStore::Reset() {
  chunk_pages_.clear();
  index_of_slot_.assign(kPageTableSlots, -1);
  current_chunk_page_ = -1;
  result_page_ = -1;
  result_fill_ = 0;
}

bool CellTextStore::Init() {
  Reset();
  if (!AddChunkPage()) return false;
  result_page_ = vm_.AllocateDataPage();
  result_fill_ = 0;
  return result_page_ >= 0;
}

bool CellTextStore::AddChunkPage() {
  ChunkPage page;
  int bytes = 0;
  // The small block left over when conventional memory ran out serves once as a chunk page.
  page.slot = vm_.TakeRemnantPage(bytes);
  if (page.slot >= 0) {
    page.chunks = bytes / kChunkBytes;
  } else {
    page.slot = vm_.AllocateDataPage();
    if (page.slot < 0) return false;
    page.chunks = kResultAreaBytes / kChunkBytes;
  }
  page.free = page.chunks - 1;
  uint8_t* p = vm_.AccessPage(page.slot);
  std::memset(p, 0, kChunkBytes);
  WriteU16(p + kFreeCountWord, static_cast<uint16_t>(page.free));
  WriteU16(p + kFirstFreeWord, page.free > 0 ? kChunkBytes : 0);
  for (int i = 1; i < page.chunks; ++i) {
    // Links run in address order and end in 0: with 4 chunks the list is 12, 24, 36, 0.
    const int next = (i + 1 < page.chunks) ? (i + 1) * kChunkBytes : 0;
    WriteU16(p + i * kChunkBytes + kLinkByte, static_cast<uint16_t>(next));
  }
  chunk_pages_.push_back(page);
  index_of_slot_[page.slot] = static_cast<int16_t>(chunk_pages_.size() - 1);
  current_chunk_page_ = static_cast<int>(chunk_pages_.size()) - 1;
  return true;
}

// A chain must fit in one page, because its links are offsets within the page and the record names
// a single slot. The page used last is tried before the others.
int CellTextStore::FindChunkPage(int chunks) {
  if (current_chunk_page_ >= 0 && chunk_pages_[current_chunk_page_].free >= chunks) {
    return current_chunk_page_;
  }
  for (int i = 0; i < static_cast<int>(chunk_pages_.size()); ++i) {
    if (chunk_pages_[i].free >= chunks) return current_chunk_page_ = i;
  }
  if (chunks > kResultAreaBytes / kChunkBytes - 1) return -1;
  if (!AddChunkPage()) return -1;
  return current_chunk_page_;
}

// Word 0 counts characters only. Store must get a first word exactly when the run flag is set, or
// later reads and releases would work out a different length.
int CellTextStore::StreamBytes(const CellRecord& record) {
  return record.Word(0) + (IsRun(record.flags) ? 2 : 0);
}

bool CellTextStore::OwnsChunks(const CellRecord& record) {
  return IsTextKind(record.flags) && !IsResultText(record.flags) &&
         StreamBytes(record) > kInlineLimit;
}

// The record keeps its old offset and slot, so the caller must drop or rewrite it afterwards.
void CellTextStore::Release(const CellRecord& record) {
  if (!OwnsChunks(record)) return;
  const int slot = record.Word(3);
  int offset = record.Word(2);
  const int index = IndexOfSlot(slot);
  if (index >= 0) {
    ChunkPage& page = chunk_pages_[index];
    uint8_t* p = vm_.AccessPage(slot);
    int chunks = ChunksFor(StreamBytes(record));
    uint16_t first_free = ReadU16(p + kFirstFreeWord);
    // The count is tested first, so the word read from the last chunk, which may be text, is never
    // followed.
    while (chunks-- > 0 && offset >= kChunkBytes && offset < page.chunks * kChunkBytes &&
           offset % kChunkBytes == 0) {
      const uint16_t next = ReadU16(p + offset + kLinkByte);
      // Each chunk goes to the head of the free list: releasing 24, 36 with 60 at the head leaves
      // 36, 24, 60.
      WriteU16(p + offset + kLinkByte, first_free);
      first_free = static_cast<uint16_t>(offset);
      ++page.free;
      offset = next;
    }
    WriteU16(p + kFirstFreeWord, first_free);
    WriteU16(p + kFreeCountWord, static_cast<uint16_t>(page.free));
    return;
  }
}

void CellTextStore::WriteChain(CellRecord& record, int page_index, const uint8_t* rest,
                               int rest_bytes, int chunks) {
  ChunkPage& page = chunk_pages_[page_index];
  uint8_t* p = vm_.AccessPage(page.slot);
  uint16_t offset = ReadU16(p + kFirstFreeWord);
  record.SetWord(2, offset);
  record.SetWord(3, static_cast<uint16_t>(page.slot));
  for (int i = 0; i < chunks; ++i) {
    uint8_t* chunk = p + offset;
    // Read before the copy, since the 12 bytes of a last chunk overwrite the link.
    const uint16_t next_free = ReadU16(chunk + kLinkByte);
    const bool last = (i == chunks - 1);
    const int body = last ? kLastChunkBody : kChunkBody;
    const int n = rest_bytes < body ? rest_bytes : body;
    std::memcpy(chunk, rest, n);
    std::memset(chunk + n, 0, body - n);
    rest += n;
    rest_bytes -= n;
    if (!last) {
      // The next chunk of the chain is the next free one, so the link stays as it is.
      offset = next_free;
    } else {
      WriteU16(p + kFirstFreeWord, next_free);
    }
    --page.free;
  }
  WriteU16(p + kFreeCountWord, static_cast<uint16_t>(page.free));
}

bool CellTextStore::Store(CellRecord& record, std::string_view text,
                          std::optional<uint16_t> first_word) {
  const int n = static_cast<int>(text.size());
  if (n > 0xFFFF) return false;
  if (IsResultText(record.flags)) {
    int page = record.Word(3);
    int offset = record.Word(2);
    // A text no longer than the present one reuses its place, but only the new length is
    // remembered: 20 characters cut to 5 need a new place to grow to 10.
    if (n > record.Word(0) && !ReserveResultText(n, page, offset)) return false;
    if (n > 0) std::memcpy(vm_.AccessPage(page) + offset, text.data(), n);
    record.SetWord(0, static_cast<uint16_t>(n));
    record.SetWord(2, static_cast<uint16_t>(offset));
    record.SetWord(3, static_cast<uint16_t>(page));
    return true;
  }
  // The text as stored: the first word (when given) and then the characters.
  const int stream_bytes = n + (first_word ? 2 : 0);
  auto stream_byte = [&](int i) -> uint8_t {
    if (first_word) {
      if (i < 2) return static_cast<uint8_t>(*first_word >> (8 * i));
      return static_cast<uint8_t>(text[i - 2]);
    }
    return static_cast<uint8_t>(text[i]);
  };
  int page_index = -1;
  const int chunks = ChunksFor(stream_bytes);
  if (stream_bytes > kInlineLimit) {
    // Room is found before the old chain is given back, so that a failure changes nothing; the
    // old chain's own page serves when its chunks make enough room.
    const int old_index = OwnsChunks(record) ? IndexOfSlot(record.Word(3)) : -1;
    // For example, an old text of 30 bytes has 3 chunks and a new one of 50 needs 5, so 2 free
    // chunks on the old page are enough.
    if (old_index >= 0 && chunk_pages_[old_index].free + ChunksFor(StreamBytes(record)) >= chunks) {
      page_index = old_index;
    } else {
      page_index = FindChunkPage(chunks);
      if (page_index < 0) return false;
    }
  }
  Release(record);
  // Cleared only now, because Release takes the chain's offset and slot from this payload.
  record.payload.fill(0);
  record.SetWord(0, static_cast<uint16_t>(n));
  if (stream_bytes <= kInlineLimit) {
    for (int i = 0; i < stream_bytes; ++i) record.payload[2 + i] = stream_byte(i);
    return true;
  }
  // A run's count lands in the same two bytes as in the inline form, so ShiftRowsDown can change
  // it without opening a chunk page.
  record.payload[2] = stream_byte(0);
  record.payload[3] = stream_byte(1);
  // The chain holds what follows the record's two bytes: all the characters after a first word.
  const uint8_t* rest = reinterpret_cast<const uint8_t*>(text.data()) + (first_word ? 0 : 2);
  const int rest_bytes = stream_bytes - 2;
  WriteChain(record, page_index, rest, rest_bytes, chunks);
  return true;
}

int CellTextStore::Read(const CellRecord& record, TextBuilder& builder) {
  const int n = record.Word(0);
  if (IsResultText(record.flags)) {
    const uint8_t* p = vm_.AccessPageForReading(record.Word(3));
    const int offset = record.Word(2);
    const int len = (offset + n <= kResultAreaBytes) ? n : kResultAreaBytes - offset;
    builder.AppendBytes(p + offset, len);
    return len;
  }
  const bool run = IsRun(record.flags);
  const int stream_bytes = n + (run ? 2 : 0);
  if (stream_bytes <= kInlineLimit) {
    builder.AppendBytes(record.payload.data() + 2 + (run ? 2 : 0), n);
    return n;
  }
  // Skip the first word of a run; the characters follow it.
  int skip = run ? 2 : 0;
  int appended = 0;
  for (int i = 0; i < 2; ++i) {
    if (skip > 0) {
      --skip;
      continue;
    }
    builder.AppendChar(static_cast<char>(record.payload[2 + i]));
    ++appended;
  }
  const int slot = record.Word(3);
  const int index = IndexOfSlot(slot);
  if (index < 0) return appended;
  const int chunk_count = chunk_pages_[index].chunks;
  const uint8_t* p = vm_.AccessPageForReading(slot);
  int offset = record.Word(2);
  int rest = stream_bytes - 2;
  const int chunks = ChunksFor(stream_bytes);
  for (int i = 0; i < chunks && rest > 0; ++i) {
    if (offset < kChunkBytes || offset >= chunk_count * kChunkBytes) break;
    // A plain text of 30 characters leaves 28 for three chunks, read as 10, 10 and 8.
    const int body = (i == chunks - 1) ? kLastChunkBody : kChunkBody;
    const int take = rest < body ? rest : body;
    builder.AppendBytes(p + offset, take);
    appended += take;
    rest -= take;
    offset = ReadU16(p + offset + kLinkByte);
  }
  return appended;
}

bool CellTextStore::ReserveResultText(int n, int& page, int& offset) {
  if (n > kResultAreaBytes) return false;
  // A text never spans two pages: with 16000 bytes filled, 500 more go to a fresh page and the
  // last 380 stay unused.
  if (result_page_ < 0 || result_fill_ + n > kResultAreaBytes) {
    const int fresh = vm_.AllocateDataPage();
    if (fresh < 0) return false;
    result_page_ = fresh;
    result_fill_ = 0;
  }
  page = result_page_;
  offset = result_fill_;
  result_fill_ += n;
  return true;
}

void CellTextStore::GiveBackEmptyResultPage() {
  if (result_page_ >= 0 && result_fill_ == 0) {
    vm_.ReleaseDataPage(result_page_);
    // With no current page, the next ReserveResultText allocates one.
    result_page_ = -1;
  }
}

}  // namespace sheetrun::cells
