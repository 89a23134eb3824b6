/*
 * Walks the code area once and records for each formula its start, its own cell, the cells and
 * ranges its operands name and whether it is volatile. Build numbers the formulas in the order it
 * meets them, and those numbers are what every list here holds, so the lists are cleared and
 * rebuilt together. The cell readers are sorted, the range intervals finished and the readers
 * regrouped by formula only after the walk, since these steps need complete lists.
 * CheckReadersComeLater runs last because it asks its questions of the finished index.
 */
#include "formula/DependentsIndex.h"

#include <algorithm>

#include "formula/CheckClasses.h"
#include "formula/CodeBytes.h"
#include "formula/Opcodes.h"

namespace sheetrun::formula {

using namespace code_bytes;

namespace {

// Code positions in the order of the code area (its pages are numbered downward).
uint32_t OrderOf(CodePosition p) {
  // The first page gives 0 in the high half and the page numbered one lower gives 1, so offset
  // 0x20 of that second page becomes 0x10020.
  return (static_cast<uint32_t>(CodeArea::kFirstPage - p.page) << 16) | p.offset;
}

}  // namespace

void DependentsIndex::Clear() {
  built_ = false;
  readers_come_later_ = false;
  formulas_.clear();
  volatile_.clear();
  cell_readers_.clear();
  own_readers_start_.clear();
  own_readers_.clear();
  // The slots are emptied but kept, because AddRange and the range queries index this vector by
  // column without looking at its size.
  for (RowIntervals& r : ranges_) r = RowIntervals{};
  last_row_ranges_.clear();
}

bool DependentsIndex::LastRowRange::Holds(int column, int row, int last_row) const {
  int16_t r[4];
  ReadRangeOperand(operand, last_row, r);
  return column >= r[0] && column <= r[2] && row >= r[1] && row <= r[3];
}

void DependentsIndex::AddRange(const uint8_t* operand, uint32_t formula) {
  // These rows mean something only beside a last row, so the six raw bytes are kept and Holds
  // resolves them with the last row of each question.
  if (Int16(operand + 4) <= 0 || Int16(operand + 2) < 0) {
    LastRowRange r;
    std::copy(operand, operand + 6, r.operand);
    r.formula = formula;
    last_row_ranges_.push_back(r);
    return;
  }
  int16_t r[4];
  ReadRangeOperand(operand, 0, r);
  // The interval goes into the list of each column it spans: a range over columns 2 to 4 is added
  // three times, and a query then looks at one column's list.
  for (int column = r[0]; column <= r[2]; ++column) ranges_[column].Add(r[1], r[3], formula);
}

std::vector<uint64_t>::const_iterator DependentsIndex::LowerBound(uint64_t v) const {
  return std::lower_bound(cell_readers_.begin(), cell_readers_.end(), v);
}

void DependentsIndex::SortByKey(std::vector<uint64_t>& entries) {
  // The keys are 24 bits and the entries come in formula order: two stable passes of 12 bits
  // give the order by key, then formula, in time linear in their number.
  std::vector<uint64_t> other(entries.size());
  // The low 12 bits of the key must be sorted first: the pass over the high bits is stable and so
  // keeps that order among equal high bits.
  for (int shift : {32, 44}) {
    // Counts sit one slot up, so the running sum makes counts[d] the first place for digit d.
    // Digits 5, 3, 5 give 3 the start 0 and 5 the start 1.
    std::vector<uint32_t> counts(4097, 0);
    for (uint64_t e : entries) ++counts[((e >> shift) & 0xFFF) + 1];
    for (size_t i = 1; i < counts.size(); ++i) counts[i] += counts[i - 1];
    for (uint64_t e : entries) other[counts[(e >> shift) & 0xFFF]++] = e;
    entries.swap(other);
  }
}

void DependentsIndex::KeepOwnReaders() {
  // The formulas by own cell, walked beside the readers by cell: both in key order.
  std::vector<uint64_t> owners;
  owners.reserve(formulas_.size());
  for (uint32_t g = 0; g < formulas_.size(); ++g)
    if (formulas_[g].own != kNoCell) owners.push_back((uint64_t{formulas_[g].own} << 32) | g);
  SortByKey(owners);
  own_readers_start_.assign(formulas_.size() + 1, 0);
  std::vector<std::pair<uint32_t, uint32_t>> spans(formulas_.size(), {0, 0});
  size_t r = 0;
  for (uint64_t o : owners) {
    const uint64_t key = o >> 32;
    while (r < cell_readers_.size() && (cell_readers_[r] >> 32) < key) ++r;
    // r stays at the start of the key's readers, so a second formula with the same own cell gets
    // the same span.
    size_t end = r;
    while (end < cell_readers_.size() && (cell_readers_[end] >> 32) == key) ++end;
    const auto g = static_cast<uint32_t>(o);
    spans[g] = {static_cast<uint32_t>(r), static_cast<uint32_t>(end)};
    // The count goes in slot g + 1 and the sum below turns counts into starts: 2, 0, 3 become 0,
    // 2, 2, 5.
    own_readers_start_[g + 1] = static_cast<uint32_t>(end - r);
  }
  for (size_t g = 1; g < own_readers_start_.size(); ++g)
    own_readers_start_[g] += own_readers_start_[g - 1];
  own_readers_.resize(own_readers_start_.back());
  for (uint32_t g = 0; g < formulas_.size(); ++g) {
    uint32_t at = own_readers_start_[g];
    for (uint32_t i = spans[g].first; i < spans[g].second; ++i)
      own_readers_[at++] = static_cast<uint32_t>(cell_readers_[i]);
  }
}

uint32_t DependentsIndex::FormulaAt(CodePosition p) const {
  const uint32_t order = OrderOf(p);
  auto it = std::lower_bound(formulas_.begin(), formulas_.end(), order,
                             [](const Formula& f, uint32_t o) { return OrderOf(f.start) < o; });
  // The search yields the next formula when none starts at p, hence the test for equality.
  if (it == formulas_.end() || !(it->start == p)) return static_cast<uint32_t>(formulas_.size());
  return static_cast<uint32_t>(it - formulas_.begin());
}

bool DependentsIndex::Build(const CodeArea& code, const BoundAddress& bound) {
  Clear();
  const std::array<CheckClass, op::Count>& classes = CheckClasses();
  const auto read = [&](uint8_t column_byte, int16_t row, uint32_t formula) {
    cell_readers_.push_back((uint64_t{AddressKeyOf(column_byte, row)} << 32) | formula);
  };
  CodePosition at = code.Start();
  std::span<const uint8_t> page = code.Page(at.page);
  size_t pc = 0;
  size_t page_changes = 0;
  // The walk of a run that computes nothing: formula by formula, each body read as the
  // check-mode pass reads it; it ends where a run would end.
  while (!page.empty() && pc + 2 <= page.size()) {
    const uint8_t* p = page.data() + pc;
    const uint16_t o = Word(p);
    if (o >= op::Count) {
      pc += 2;
      continue;
    }
    const bool prologue = KindOf(o) == OperandKind::Prologue;
    if (!prologue) {
      const size_t n = OperandSize(o, p + 2, page.size() - pc - 2);
      if (n == SIZE_MAX || o == op::End || o == op::Leave) break;
      if (o == op::Eof) {
        // Page words that lead in a circle would keep the walk going for ever; a run stops at the
        // same count.
        if (++page_changes > code.PageCount()) break;
        at.page = Word(p + 2);
        page = code.Page(at.page);
        pc = 0;
        continue;
      }
      pc += 2 + n;
      continue;
    }
    if (pc + 7 > page.size()) break;
    const uint16_t skip = Word(p + 5);
    const size_t body_start = pc + 7;
    // The low 14 bits of the skip word are the body's length; the top two tell that an implicit
    // operand of 3 bytes opens the body.
    const size_t body_end = body_start + (skip & 0x3FFF);
    if (body_end > page.size()) break;
    const uint32_t formula = static_cast<uint32_t>(formulas_.size());
    // A formula whose own cell cannot be resolved keeps kNoCell, which later makes
    // CheckReadersComeLater answer false.
    Formula f{{at.page, static_cast<uint16_t>(pc)}, 0xFFFFFFFFu};
    uint8_t column_byte;
    int16_t row;
    if (o == op::Prologue || o == op::IntPrologue) {
      f.own = AddressKeyOf(p[2], Int16(p + 3));
    } else if (bound(at.page, static_cast<uint32_t>(pc), false, column_byte, row)) {
      f.own = AddressKeyOf(column_byte, row);
    }
    formulas_.push_back(f);
    bool is_volatile = false;
    size_t q = body_start;
    bool readable = true;
    if (skip & 0xC000) {
      readable = body_start + 3 <= body_end;
      if (readable) {
        if (skip & 0x8000)
          read(p[7], Int16(p + 8), formula);
        else if (bound(at.page, static_cast<uint32_t>(pc), true, column_byte, row))
          read(column_byte, row, formula);
        q = body_start + 3;
      }
    }
    while (readable && q + 2 <= body_end) {
      const uint8_t* b = page.data() + q;
      const uint16_t bo = Word(b);
      const size_t n = OperandSize(bo, b + 2, body_end - q - 2);
      // What was read before this operand stays recorded, and the walk goes on at body_end, which
      // comes from the skip word.
      if (n == SIZE_MAX) break;
      if (bo < op::Count) {
        switch (classes[bo]) {
          case CheckClass::kAddress:
            read(b[2], Int16(b + 3), formula);
            break;
          case CheckClass::kPosition:
            if (bound(at.page, static_cast<uint32_t>(q), false, column_byte, row))
              read(column_byte, row, formula);
            break;
          case CheckClass::kRange:
            AddRange(b + 2, formula);
            break;
          case CheckClass::kVolatile:
            // Only flagged here, so that a formula with several volatile calls is listed once.
            is_volatile = true;
            break;
          case CheckClass::kNone:
            break;
        }
      }
      q += 2 + n;
    }
    if (is_volatile) volatile_.push_back(formula);
    pc = body_end;
  }
  SortByKey(cell_readers_);
  for (RowIntervals& r : ranges_) r.Finish();
  KeepOwnReaders();
  built_ = true;
  readers_come_later_ = CheckReadersComeLater();
  return true;
}

bool DependentsIndex::CheckReadersComeLater() const {
  // Ranges measured from the last row change with it: taken as reading anything.
  if (!last_row_ranges_.empty()) return false;
  for (uint32_t g = 0; g < formulas_.size(); ++g) {
    if (formulas_[g].own == kNoCell) return false;  // its readers cannot be known
    bool later = true;
    // The comparison is strict, so a formula that reads its own cell counts as a circle. The last
    // row of 0 plays no part, as no range that needs it is left here.
    ForEachReaderOfFormula(g, 0, [&](uint32_t f) { later = later && f > g; });
    if (!later) return false;
  }
  return true;
}

}  // namespace sheetrun::formula
