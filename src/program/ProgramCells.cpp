#include "program/ProgramCells.h"

namespace sheetrun::program {

void BuildProgramCells(const std::vector<ProgramCell>& cells, StateImage& state,
                       std::vector<StoredCellHead>& heads, std::vector<StoredCellText>& texts) {
  heads.clear();
  texts.clear();
  size_t i = 0;
  for (int k = 0; k <= 800; ++k) {
    state.SetColumnEntry(k, PositionAt(static_cast<int64_t>(heads.size()) * kRecordSize));
    if (k > 798) continue;
    for (; i < cells.size() && cells[i].column == k; ++i) {
      const ProgramCell& c = cells[i];
      if (k == 257 || k == 258) continue;
      StoredPosition at = PositionAt(static_cast<int64_t>(heads.size()) * kRecordSize);
      heads.push_back({static_cast<uint16_t>(c.flags & ~0x4000), c.row});
      if (StoresText(k, c.flags)) {
        bool run = (c.flags & 0x0602) == 0x0602;
        texts.push_back({at, run, run ? c.run_count : uint16_t{0}, c.text});
      }
    }
  }
}

std::vector<ProgramCell> ListProgramCells(const StateImage& state,
                                          const std::vector<StoredCellHead>& heads,
                                          const std::vector<StoredCellText>& texts) {
  std::vector<ProgramCell> out;
  out.reserve(heads.size());
  size_t t = 0;
  for (int k = 0; k <= 798; ++k) {
    int64_t a = LinearPosition(state.ColumnEntry(k)) / kRecordSize;
    int64_t b = LinearPosition(state.ColumnEntry(k + 1)) / kRecordSize;
    for (int64_t i = a; i < b && i < static_cast<int64_t>(heads.size()); ++i) {
      ProgramCell c{static_cast<int16_t>(k), heads[i].row, heads[i].flags, 0, {}};
      while (t < texts.size() && LinearPosition(texts[t].position) / kRecordSize < i) ++t;
      if (t < texts.size() && LinearPosition(texts[t].position) / kRecordSize == i) {
        c.run_count = texts[t].run_count;
        c.text = texts[t].text;
      }
      out.push_back(std::move(c));
    }
  }
  return out;
}

}  // namespace sheetrun::program
