// Long random sequences of fills, deletes, shifts, run changes and texts against a plain ordered
// map, with budgets small enough that expanded memory and the disk file hold pages.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "cells/CellStore.h"
#include "cells/StoreHarness.h"

namespace sheetrun::cells {
namespace {

using testing::StoreHarness;

// One entry of the model, keyed by column and first row. A count above 1 stands for a run of equal
// cells. The run bit stays out of flags so that a single cell and a run with the same attributes
// compare equal when MergeAround looks for neighbours; ExpectSame adds the bit back.
struct ModelRecord {
  uint16_t flags = 0;  // without the run bit
  int count = 1;
  uint64_t value = 0;  // number payload
  std::string text;
  // A record at row 10 with count 3 ends at row 12.
  int Last(int row) const { return row + count - 1; }
};

constexpr uint16_t kBlankFlags = 0x1E00 | cell_flags::kProtected;  // kind 3, blank, protected

// Pairs sort by column, then row, which is the order ExpectSame expects of the store's records.
// Records of one column must never overlap: Covering looks at a single candidate and relies on
// that.
class Model {
 public:
  using Key = std::pair<int, int>;
  std::map<Key, ModelRecord> records;

  // The record covering (column, row), or end().
  std::map<Key, ModelRecord>::iterator Covering(int column, int row) {
    // upper_bound finds the first record starting after the row, so the one before it is the only
    // possible cover. With a run at 10 of count 3, row 12 steps back to 10 and is covered, while
    // row 13 is past its end.
    auto it = records.upper_bound({column, row});
    if (it == records.begin()) return records.end();
    --it;
    // The step back can land in a lower column, so the column is compared before the row.
    if (it->first.first != column || it->second.Last(it->first.second) < row) return records.end();
    return it;
  }

  // Only empty cells are filled; a cell already covered, also by the middle of a run, keeps its
  // record. Blank cells go in singly and are not merged here, so adjacent equal blanks can stay
  // separate until SetInline touches one.
  void Fill(int c1, int c2, int r1, int r2, const ModelRecord& model) {
    for (int c = c1; c <= c2; ++c) {
      for (int r = r1; r <= r2; ++r) {
        if (Covering(c, r) == records.end()) records[{c, r}] = model;
      }
    }
  }

  void Delete(int c1, int c2, int r1, int r2) {
    for (int c = c1; c <= c2; ++c) {
      // Survivors wait in a second map, because pieces put back at once could be met again by the
      // loop.
      std::map<Key, ModelRecord> kept;
      for (auto it = records.lower_bound({c, 0}); it != records.end() && it->first.first == c;) {
        const int row = it->first.second;
        ModelRecord rec = it->second;
        const int last = rec.Last(row);
        it = records.erase(it);
        if (last < r1 || row > r2) {
          kept[{c, row}] = rec;
          continue;
        }
        // A run reaching past both ends leaves two pieces. Deleting 12 to 15 from a run over 10 to
        // 20 gives a head at 10 with 12 - 10 = 2 rows and a tail at 16 with 20 - 15 = 5 rows.
        if (row < r1) {
          ModelRecord head = rec;
          head.count = r1 - row;
          kept[{c, row}] = head;
        }
        if (last > r2) {
          ModelRecord tail = rec;
          tail.count = last - r2;
          kept[{c, r2 + 1}] = tail;
        }
      }
      records.merge(kept);
    }
  }

  // Opens n = last - first + 1 empty rows at first. Records starting there or below move down by
  // n, collected apart so that none is moved twice.
  void ShiftDown(int c, int first, int last) {
    const int n = last - first + 1;
    std::map<Key, ModelRecord> moved;
    for (auto it = records.lower_bound({c, 0}); it != records.end() && it->first.first == c;) {
      const int row = it->first.second;
      if (row >= first) {
        moved[{c, row + n}] = it->second;
        it = records.erase(it);
        continue;
      }
      // A run that starts above and reaches first is stretched instead of split: 10 to 14 with
      // rows 12 and 13 inserted becomes count 7, covering 10 to 16.
      if (it->second.count > 1 && it->second.Last(row) >= first) it->second.count += n;
      ++it;
    }
    records.merge(moved);
  }

  // Removes the rows and closes the gap. Every record of the column is taken out and sorted into
  // one of five cases: below, above, wholly inside, starting above, or starting inside and ending
  // below.
  void ShiftUp(int c, int first, int last) {
    const int n = last - first + 1;
    std::map<Key, ModelRecord> moved;
    for (auto it = records.lower_bound({c, 0}); it != records.end() && it->first.first == c;) {
      const int row = it->first.second;
      ModelRecord rec = it->second;
      const int rec_last = rec.Last(row);
      it = records.erase(it);
      if (row > last) {
        moved[{c, row - n}] = rec;
      } else if (rec_last < first) {
        moved[{c, row}] = rec;
      } else if (row >= first && rec_last <= last) {
        // gone
      } else if (row < first) {
        // Rows above the gap plus those beyond it: removing 12 to 15 from a run over 10 to 20
        // leaves 2 + 5 = 7. The max covers a run that ends inside the gap, where the difference is
        // negative.
        rec.count = (first - row) + std::max(0, rec_last - last);
        moved[{c, row}] = rec;
      } else {
        // Starting inside the gap, only the rows after last remain and they move up to first: 14
        // to 20 becomes 5 rows at 12.
        rec.count = rec_last - last;
        moved[{c, first}] = rec;
      }
    }
    records.merge(moved);
  }

  // Storing a text changes only the text in the model, while the flags still say blank. The test
  // for an empty text is therefore what keeps a filled cell out of a run.
  static bool Mergeable(const ModelRecord& r) {
    return KindOf(r.flags) == CellKind::kInlineText && StateOf(r.flags) == ValueState::kBlank &&
           !IsResultText(r.flags) && !(r.flags & cell_flags::kFormula) && r.text.empty();
  }

  // The caller must have put a record at exactly this row, since the find result is used
  // unchecked. Equal singles or runs at 10 to 12, 13 and 14 to 15 end as one record at 10 with
  // count 6.
  void MergeAround(int c, int row) {
    auto it = records.find({c, row});
    if (!Mergeable(it->second)) return;
    if (it != records.begin()) {
      auto prev = std::prev(it);
      if (prev->first.first == c && Mergeable(prev->second) &&
          prev->second.flags == it->second.flags &&
          prev->second.Last(prev->first.second) + 1 == row) {
        prev->second.count += it->second.count;
        records.erase(it);
        // The erased iterator is dead; going on from the grown record lets the one after the row
        // join it too.
        it = prev;
      }
    }
    auto next = std::next(it);
    if (next != records.end() && next->first.first == c && Mergeable(next->second) &&
        next->second.flags == it->second.flags &&
        it->second.Last(it->first.second) + 1 == next->first.second) {
      it->second.count += next->second.count;
      records.erase(next);
    }
  }

  // Returns false only when a record of another kind covers the cell. An empty cell gets a new
  // blank, a single cell is changed in place, and a run is split around the row.
  bool SetInline(int c, int row, uint8_t attributes) {
    const uint8_t chosen = attributes & ~0x0A;
    auto it = Covering(c, row);
    if (it == records.end()) {
      ModelRecord blank;
      blank.flags = static_cast<uint16_t>(kBlankFlags | chosen);
      records[{c, row}] = blank;
      MergeAround(c, row);
      return true;
    }
    if (KindOf(it->second.flags) != CellKind::kInlineText) return false;
    // The high byte and bit 0x08 come from the record, the other bits from the choice: 0x1E18 with
    // 0x20 gives 0x1E28.
    const uint16_t flags = static_cast<uint16_t>((it->second.flags & 0xFF08) | chosen);
    if (it->second.count == 1) {
      it->second.flags = flags;
      // Merging is tried even when the flags did not change, so unmerged blanks left by Fill join
      // here. A run with unchanged flags returns early below and does not merge.
      MergeAround(c, row);
      return true;
    }
    if (flags == it->second.flags) return true;
    const int start = it->first.second;
    const ModelRecord run = it->second;
    records.erase(it);
    // Changing row 12 of a run over 10 to 14 gives 10 with count 2, a single 12, and 13 with count
    // 2. At either end of the run the empty piece is left out.
    if (row > start) {
      ModelRecord before = run;
      before.count = row - start;
      records[{c, start}] = before;
    }
    ModelRecord single = run;
    single.flags = flags;
    single.count = 1;
    records[{c, row}] = single;
    if (row < run.Last(start)) {
      ModelRecord after = run;
      after.count = run.Last(start) - row;
      records[{c, row + 1}] = after;
    }
    // The single differs from its own run, but at the run's edge it may match the record beyond.
    MergeAround(c, row);
    return true;
  }
};

std::string RandomText(std::mt19937& rng) {
  static const int kLengths[] = {0, 3, 6, 7, 13, 14, 15, 24, 25, 60, 240};
  const int n = kLengths[rng() % std::size(kLengths)];
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>('A' + rng() % 26);
  return s;
}

// Walks the store and the model side by side in the same order, so an extra, missing or misplaced
// record shows at the first mismatch.
void ExpectSame(StoreHarness& h, Model& model, int step) {
  const ColumnIndex& index = h.store.Index();
  for (int k = 1; k < kColumnIndexEntries; ++k) {
    ASSERT_LE(index.Linear(k - 1), index.Linear(k)) << "step " << step << " entry " << k;
  }
  // Equal bounds are an empty range, so key 799 owns no records.
  ASSERT_EQ(index.Linear(800), index.Linear(799));
  auto expected = model.records.begin();
  for (int column = 0; column <= kLastKey; ++column) {
    for (int32_t i = index.Linear(column); i < index.Linear(column + 1); ++i) {
      const CellRecord r = h.store.RecordAt(PositionOf(i));
      ASSERT_NE(expected, model.records.end()) << "step " << step << " extra record";
      ASSERT_EQ(expected->first, (Model::Key{column, r.row})) << "step " << step;
      const ModelRecord& m = expected->second;
      const uint16_t flags = m.count > 1 ? m.flags | cell_flags::kInlineRun : m.flags;
      ASSERT_EQ(r.flags, flags) << "step " << step;
      if (m.count > 1) {
        ASSERT_EQ(r.RunCount(), m.count) << "step " << step;
      }
      if (IsTextKind(m.flags)) {
        if (!m.text.empty()) {
          // Text() takes no cell of its own; FindCell must select it first.
          ASSERT_TRUE(h.store.FindCell(column, r.row));
          ASSERT_EQ(h.Text(), m.text) << "step " << step;
        }
      } else {
        ASSERT_EQ(ReadU64(r.payload.data()), m.value) << "step " << step;
      }
      ++expected;
    }
  }
  ASSERT_EQ(expected, model.records.end()) << "step " << step << " missing records";
}

// Lookups in the orders callers make them (the same cell again, the next rows, a step back, a
// jump, another column between): each answer as the model gives it, a miss with the insertion
// point between the record before the row and the one after it.
void ExpectLookups(StoreHarness& h, Model& model, std::mt19937& rng, const int* columns,
                   size_t column_count, int step) {
  int column = columns[rng() % column_count];
  int row = 1 + static_cast<int>(rng() % 6000);
  for (int i = 0; i < 40; ++i) {
    switch (rng() % 6) {
      case 0:
        break;
      case 1:
      case 2:
        ++row;
        break;
      case 3:
        row = std::max(1, row - 1 - static_cast<int>(rng() % 3));
        break;
      case 4:
        row = 1 + static_cast<int>(rng() % 6000);
        break;
      default:
        column = columns[rng() % column_count];
        break;
    }
    const bool found = h.store.FindCell(column, row);
    auto covering = model.Covering(column, row);
    ASSERT_EQ(found, covering != model.records.end())
        << "step " << step << " lookup " << column << "," << row;
    const ColumnIndex& index = h.store.Index();
    if (found) {
      // For a row inside a run, the found record is the run's, with its first row.
      ASSERT_EQ(h.store.FoundRecord().row, covering->first.second) << "step " << step;
      continue;
    }
    const int32_t at = LinearIndex(h.store.InsertionPoint());
    ASSERT_GE(at, index.Linear(column)) << "step " << step;
    ASSERT_LE(at, index.Linear(column + 1)) << "step " << step;
    if (at > index.Linear(column)) {
      // LastRow matters here: a run above must end before the missed row, not merely start before
      // it. Neighbours are checked only within the column's own range.
      ASSERT_LT(h.store.RecordAt(PositionOf(at - 1)).LastRow(), row) << "step " << step;
    }
    if (at < index.Linear(column + 1)) {
      ASSERT_GT(h.store.RecordAt(PositionOf(at)).row, row) << "step " << step;
    }
  }
}

TEST(StoreModelTest, RandomChangesKeepEveryRecordAsTheModelSays) {
  // Six conventional and four expanded pages; the rest goes to the disk file.
  StoreHarness h({6 * 16, 4 * 16}, 64);
  Model model;
  std::mt19937 rng(20261222);
  // A separate generator keeps the lookups from altering the sequence of changes, and fixed seeds
  // make a failing step repeatable.
  std::mt19937 lookups(20261225);
  const int kColumns[] = {1, 2, 3, 5, 263, 540};
  auto column = [&] { return kColumns[rng() % std::size(kColumns)]; };
  auto row = [&](int max) { return 1 + static_cast<int>(rng() % max); };
  int disk_seen = 0;
  for (int step = 0; step < 400; ++step) {
    switch (rng() % 7) {
      case 0: {  // fill a block of numbers or blank cells
        int c1 = column();
        int c2 = column();
        if (c1 > c2) std::swap(c1, c2);
        // Wide fills shrink to one column. From 2 to 5 is still allowed, so column 4 gets cells
        // although it is not in the list.
        if (c2 - c1 > 3) c2 = c1;
        const int r1 = row(3000);
        const int r2 = std::min(r1 + static_cast<int>(rng() % 1500), 6000);
        ModelRecord m;
        const bool blank = rng() % 2;
        m.flags = blank ? kBlankFlags : static_cast<uint16_t>(cell_flags::kProtected | 3);
        std::array<uint16_t, 4> words{};
        if (!blank) {
          // The step number makes each fill's value distinct. Step 5 gives the words 0x1234, 0, 5,
          // 0, lowest first.
          m.value = (static_cast<uint64_t>(step) << 32) | 0x1234;
          for (int i = 0; i < 4; ++i) words[i] = static_cast<uint16_t>(m.value >> (16 * i));
        }
        ASSERT_TRUE(h.store.FillRange(m.flags, c1, c2, r1, r2, words));
        model.Fill(c1, c2, r1, r2, m);
        break;
      }
      case 1: {
        int c1 = column();
        int c2 = column();
        if (c1 > c2) std::swap(c1, c2);
        const int r1 = row(6000);
        const int r2 = r1 + static_cast<int>(rng() % 800);
        ASSERT_TRUE(h.store.DeleteCells(c1, c2, r1, r2));
        model.Delete(c1, c2, r1, r2);
        break;
      }
      case 2: {
        const int c = column();
        const int first = row(5000);
        const int last = first + static_cast<int>(rng() % 50);
        ASSERT_TRUE(h.store.ShiftRowsDown(c, first, last));
        model.ShiftDown(c, first, last);
        break;
      }
      case 3: {
        const int c = column();
        const int first = row(5000);
        const int last = first + static_cast<int>(rng() % 300);
        ASSERT_TRUE(h.store.ShiftRowsUp(c, first, last));
        model.ShiftUp(c, first, last);
        break;
      }
      case 4:
      case 5: {  // several rows of one column: runs grow, merge and split
        // Eight changes within twelve rows, with three attribute values, make equal neighbours and
        // repeated rows likely.
        const int c = column();
        const int base = row(6000);
        for (int i = 0; i < 8; ++i) {
          const int r = base + static_cast<int>(rng() % 12);
          const uint8_t attributes = static_cast<uint8_t>((rng() % 3) << 4);
          ASSERT_EQ(h.store.SetInlineAttributes(c, r, attributes),
                    model.SetInline(c, r, attributes))
              << "step " << step;
        }
        break;
      }
      case 6: {  // texts into existing inline cells
        for (int i = 0; i < 6; ++i) {
          const int c = column();
          const int r = row(6000);
          auto it = model.records.find({c, r});
          // find matches first rows only, so the count test is still needed to reject the start of
          // a run.
          if (it == model.records.end() || it->second.count != 1 ||
              KindOf(it->second.flags) != CellKind::kInlineText) {
            continue;
          }
          const std::string text = RandomText(rng);
          ASSERT_TRUE(h.store.FindCell(c, r));
          ASSERT_TRUE(h.store.StoreCellText(text));
          it->second.text = text;
        }
        break;
      }
    }
    // A failed ASSERT in a helper leaves only the helper; this wrapper stops the test at the first
    // wrong step.
    ASSERT_NO_FATAL_FAILURE(ExpectSame(h, model, step));
    ASSERT_NO_FATAL_FAILURE(ExpectLookups(h, model, lookups, kColumns, std::size(kColumns), step));
    disk_seen = std::max(disk_seen, h.store.Memory().PagesIn(page_flags::kDisk));
  }
  // Without pages in both tiers the sequence would not have exercised paging at all.
  EXPECT_GT(disk_seen, 0);
  EXPECT_GT(h.store.Memory().PagesIn(page_flags::kExpanded), 0);
}

}  // namespace
}  // namespace sheetrun::cells
