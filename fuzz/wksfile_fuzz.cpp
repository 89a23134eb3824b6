// Any bytes as a worksheet file: the first byte picks the plain or the packed form. The reader
// must deliver records or stop with a bad file, never read out of bounds or run on; the loader
// (File Get, and File Combine at a place near the worksheet's edge, whole and named) and
// Link-Refresh's reading must place only what fits and never fail in any other way.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "files/FileLinks.h"
#include "files/WorksheetCells.h"
#include "files/WorksheetLoader.h"
#include "files/WorksheetRecordReader.h"
#include "files/WorksheetStream.h"
#include "program/CodecFile.h"
#include "program/CodecMemoryFile.h"

using namespace sheetrun;

namespace {

// A worksheet of numbers and texts by cell, with the loader's limits checked on every store.
class SparseSheet : public files::WorksheetCells {
 public:
  int LastColumn() const override { return 256; }
  int LastRow() const override { return 8192; }
  std::vector<files::NamedBlock> RangeNames() override { return {}; }
  void VisitCells(const files::CellBlock&,
                  const std::function<void(const files::SaveCell&)>&) override {}
  files::TargetCell Target(int column, int row) override {
    Check(column, row);
    files::TargetCell target;
    auto it = cells_.find({column, row});
    if (it == cells_.end()) return target;
    target.exists = true;
    target.calculated = (column + row) % 3 == 0;
    target.number = it->second.kind == files::LoadValue::Kind::kNumber;
    target.value = it->second.number;
    target.text = it->second.kind == files::LoadValue::Kind::kText;
    return target;
  }
  void EraseEntry(int column, int row) override {
    Check(column, row);
    cells_.erase({column, row});
  }
  void MarkOverridden(int column, int row) override { Check(column, row); }
  bool StoreLoaded(int column, int row, const files::LoadValue& value, bool) override {
    Check(column, row);
    // A bounded worksheet: the fuzzer's files may name many cells.
    if (cells_.size() < 100000) cells_[{column, row}] = value;
    return true;
  }
  int16_t GlobalProtection() const override { return protection_; }
  void SetGlobalProtection(int16_t value) override { protection_ = value; }
  bool ParseAddress(std::string_view text, files::CellBlock& block) override {
    if (text.size() != 2 || text[0] < 'A' || text[0] > 'Z' || text[1] < '1' || text[1] > '9')
      return false;
    block = {text[0] - 'A' + 1, text[1] - '0', text[0] - 'A' + 1, text[1] - '0'};
    return true;
  }

 private:
  void Check(int column, int row) const {
    if (column < 1 || column > LastColumn() || row < 1 || row > LastRow()) std::abort();
  }
  std::map<std::pair<int, int>, files::LoadValue> cells_;
  int16_t protection_ = -1;
};

std::unique_ptr<program::CodecFile> Open(const std::shared_ptr<std::vector<uint8_t>>& bytes) {
  return std::make_unique<program::CodecFile>(std::make_unique<program::CodecMemoryFile>(bytes));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  bool packed = data[0] & 1;
  auto bytes = std::make_shared<std::vector<uint8_t>>(data + 1, data + size);
  {
    auto file = Open(bytes);
    files::WorksheetInput in(*file, packed);
    if (in.Start() != files::WorksheetInput::StartResult::kOk) return 0;
    files::WorksheetRecordReader reader(in);
    files::WorksheetRecord record;
    // Every record takes at least four bytes of the input (or of a bounded expansion of it).
    bool ended = false;
    for (size_t n = 0; n < 64 * size + 64 && !ended; ++n) {
      if (reader.Next(record) != files::WorksheetRecordReader::Result::kRecord) return 0;
      ended = record.kind == files::RecordKind::kEof;
    }
    if (!ended) return 0;
  }
  std::vector<files::LoadRequest> requests(4);
  requests[1].combine = true;
  requests[1].mode = files::CombineMode::kAdd;
  requests[1].origin_column = 250;
  requests[1].origin_row = 8190;
  requests[2].combine = true;
  requests[2].range_name = "TOTAL";
  requests[3].combine = true;
  requests[3].mode = files::CombineMode::kSub;
  requests[3].range_name = "B2..C3";
  for (const files::LoadRequest& request : requests) {
    SparseSheet sheet;
    auto file = Open(bytes);
    files::WorksheetInput in(*file, packed);
    files::WorksheetLoader loader(sheet, request);
    loader.Load(in);
    if (sheet.GlobalProtection() != -1) std::abort();  // restored on every way out
  }
  SparseSheet sheet;
  auto file = Open(bytes);
  files::WorksheetInput in(*file, packed);
  std::vector<files::LinkValue> values;
  files::ReadLinkedValues(
      in, {"TOTAL", "B2", "A1", "NOSUCH"},
      [&](std::string_view text, files::CellBlock& block) {
        return sheet.ParseAddress(text, block);
      },
      values);
  return 0;
}
