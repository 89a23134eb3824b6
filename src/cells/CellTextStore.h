#pragma once
// Where the texts of cells lie: six bytes or less inside the record, longer texts as chains of
// 12-byte chunks in ChunkPages, and texts of the result form (formula results and code) in the
// sequentially filled ResultTextArea pages.
//
// A chain carries the text after its first two bytes (which stay in the record): every chunk but
// the last holds 10 bytes and the offset of the next chunk in its last word; the last chunk holds
// up to 12 bytes, so k chunks carry 10k + 2 bytes.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "cells/CellRecord.h"
#include "cells/VirtualMemory.h"

namespace sheetrun::cells {

class TextBuilder;

class CellTextStore {
 public:
  static constexpr int kChunkBytes = 12;
  static constexpr int kInlineLimit = 6;
  static constexpr int kResultAreaBytes = 16380;

  explicit CellTextStore(VirtualMemory& vm) : vm_(vm) {}

  // The first ChunkPage and the first ResultTextArea page; false after a reported failure.
  bool Init();
  void Reset();

  static int ChunksFor(int stream_bytes) {
    return stream_bytes <= 14 ? 1 : (stream_bytes - 5) / 10 + 1;
  }

  // Writes a text into the record's payload (the record itself is written back by the caller).
  // first_word: a word stored before the text (a run's count). False when no room was found.
  bool Store(CellRecord& record, std::string_view text, std::optional<uint16_t> first_word);
  // Appends the record's text to the top temporary string; returns its length.
  int Read(const CellRecord& record, TextBuilder& builder);
  // Gives the record's chunks back (records of the result form own none).
  void Release(const CellRecord& record);
  static bool OwnsChunks(const CellRecord& record);

  // A place for n bytes in the ResultTextArea; false when no page could be had.
  bool ReserveResultText(int n, int& page, int& offset);
  int ResultPage() const { return result_page_; }
  int ResultFill() const { return result_fill_; }
  // The out-of-memory report gives the current result page back when nothing lies in it yet.
  void GiveBackEmptyResultPage();

  int ChunkPageCount() const { return static_cast<int>(chunk_pages_.size()); }
  int FreeChunks(int index) const { return chunk_pages_[index].free; }
  int ChunkPageSlot(int index) const { return chunk_pages_[index].slot; }

 private:
  struct ChunkPage {
    int slot = -1;
    int chunks = 0;  // including the header chunk
    int free = 0;
  };

  static int StreamBytes(const CellRecord& record);
  int IndexOfSlot(int slot) const {
    return (slot >= 0 && slot < static_cast<int>(index_of_slot_.size())) ? index_of_slot_[slot]
                                                                         : -1;
  }
  int FindChunkPage(int chunks);
  bool AddChunkPage();
  void WriteChain(CellRecord& record, int page_index, const uint8_t* rest, int rest_bytes,
                  int chunks);

  VirtualMemory& vm_;
  std::vector<ChunkPage> chunk_pages_;
  std::vector<int16_t> index_of_slot_;
  int current_chunk_page_ = -1;
  int result_page_ = -1;
  int result_fill_ = 0;
};

}  // namespace sheetrun::cells
