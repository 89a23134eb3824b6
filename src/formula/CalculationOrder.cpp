#include "formula/CalculationOrder.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <queue>

#include "formula/Decompiler.h"

namespace sheetrun::formula {

namespace {

constexpr int kLastRow = 32767;  // a range whose last row is 0 or less runs to the last row

using Index = uint32_t;

// Lists of lists in two flat arrays: list i is items[start[i]] to items[start[i + 1] - 1].
struct Lists {
  std::vector<Index> start{0};
  std::vector<Index> items;
  size_t Count() const { return start.size() - 1; }
  std::span<const Index> operator[](size_t i) const {
    return std::span<const Index>(items).subspan(start[i], start[i + 1] - start[i]);
  }
  void Close() { start.push_back(static_cast<Index>(items.size())); }
};

// What the ordering needs to know of a formula, however the caller keeps them.
template <typename Place, typename Code>
class Formulas {
 public:
  Formulas(std::span<const Place> places, Code code) : places_(places), code_(code) {}
  size_t size() const { return places_.size(); }
  int Column(size_t i) const { return places_[i].column; }
  int Row(size_t i) const { return places_[i].row; }
  std::span<const uint8_t> CodeOf(size_t i) const { return code_(places_[i]); }

 private:
  std::span<const Place> places_;
  Code code_;
};

// reads: the other formulas whose cells formula i reads; reads_itself[i]: it reads its own.
template <typename F>
Lists FindReads(const F& formulas, std::vector<bool>& reads_itself, bool& ok) {
  const size_t n = formulas.size();
  auto before = [&](Index a, Index b) {
    if (formulas.Column(a) != formulas.Column(b)) return formulas.Column(a) < formulas.Column(b);
    if (formulas.Row(a) != formulas.Row(b)) return formulas.Row(a) < formulas.Row(b);
    return a < b;
  };
  // The formulas by cell; of two given for one cell the last one counts.
  std::vector<Index> by_cell(n);
  std::iota(by_cell.begin(), by_cell.end(), Index{0});
  std::sort(by_cell.begin(), by_cell.end(), before);
  auto same_cell = [&](Index a, Index b) {
    return formulas.Column(a) == formulas.Column(b) && formulas.Row(a) == formulas.Row(b);
  };
  size_t kept = 0;
  for (size_t i = 0; i < n; ++i) {
    if (i + 1 < n && same_cell(by_cell[i], by_cell[i + 1])) continue;
    by_cell[kept++] = by_cell[i];
  }
  by_cell.resize(kept);
  by_cell.shrink_to_fit();

  Lists reads;
  reads.start.reserve(n + 1);
  reads_itself.assign(n, false);
  std::vector<FormulaReference> refs;
  std::vector<Index> read;
  for (size_t i = 0; i < n; ++i) {
    refs.clear();
    read.clear();
    if (!Decompiler::References(formulas.CodeOf(i), refs)) ok = false;
    for (const FormulaReference& r : refs) {
      int c1 = std::min(r.range[0], r.range[2]), c2 = std::max(r.range[0], r.range[2]);
      int r1 = std::min(r.range[1], r.range[3]), r2 = std::max(r.range[1], r.range[3]);
      if (r2 <= 0) r2 = kLastRow;
      for (int col = std::max(c1, 1); col <= c2 && col <= 256; ++col) {
        auto it = std::lower_bound(by_cell.begin(), by_cell.end(), 0, [&](Index f, int) {
          return formulas.Column(f) < col || (formulas.Column(f) == col && formulas.Row(f) < r1);
        });
        for (; it != by_cell.end() && formulas.Column(*it) == col && formulas.Row(*it) <= r2;
             ++it) {
          if (*it == i)
            reads_itself[i] = true;
          else
            read.push_back(*it);
        }
      }
    }
    std::sort(read.begin(), read.end());
    read.erase(std::unique(read.begin(), read.end()), read.end());
    reads.items.insert(reads.items.end(), read.begin(), read.end());
    reads.Close();
  }
  reads.items.shrink_to_fit();
  return reads;
}

// Strongly connected parts (iterative Tarjan, so that long chains do not exhaust the stack);
// they come out with the parts they read before them. Each part's formulas are sorted.
Lists FindParts(const Lists& reads, std::vector<Index>& part_of) {
  constexpr Index kUnvisited = ~Index{0};
  const size_t n = reads.Count();
  std::vector<Index> index(n, kUnvisited), low(n, 0);
  std::vector<bool> on_stack(n, false);
  std::vector<Index> stack;
  struct Step {
    Index formula;
    Index next;  // the next of its reads to follow
  };
  std::vector<Step> work;
  Lists parts;
  part_of.assign(n, 0);
  Index counter = 0;
  for (size_t start = 0; start < n; ++start) {
    if (index[start] != kUnvisited) continue;
    work.push_back({static_cast<Index>(start), 0});
    while (!work.empty()) {
      const Index v = work.back().formula;
      if (work.back().next == 0 && index[v] == kUnvisited) {
        index[v] = low[v] = counter++;
        stack.push_back(v);
        on_stack[v] = true;
      }
      const std::span<const Index> out = reads[v];
      if (work.back().next < out.size()) {
        const Index w = out[work.back().next++];
        if (index[w] == kUnvisited)
          work.push_back({w, 0});
        else if (on_stack[w])
          low[v] = std::min(low[v], index[w]);
        continue;
      }
      if (low[v] == index[v]) {
        const size_t first = parts.items.size();
        Index w;
        do {
          w = stack.back();
          stack.pop_back();
          on_stack[w] = false;
          part_of[w] = static_cast<Index>(parts.Count());
          parts.items.push_back(w);
        } while (w != v);
        std::sort(parts.items.begin() + static_cast<std::ptrdiff_t>(first), parts.items.end());
        parts.Close();
      }
      work.pop_back();
      if (!work.empty()) {
        const Index up = work.back().formula;
        low[up] = std::min(low[up], low[v]);
      }
    }
  }
  return parts;
}

// Without circles (and without a formula that reads its own cell) every part is one formula, so
// the order is found from the formulas alone, in half the memory; nothing when there is a circle.
template <typename F>
std::optional<std::vector<Index>> OrderWithoutCircles(const F& formulas, bool& ok) {
  const size_t n = formulas.size();
  Lists readers;
  std::vector<Index> waits(n, 0);
  {
    std::vector<bool> reads_itself;
    const Lists reads = FindReads(formulas, reads_itself, ok);
    if (std::find(reads_itself.begin(), reads_itself.end(), true) != reads_itself.end())
      return std::nullopt;
    readers.start.assign(n + 1, 0);
    for (size_t i = 0; i < n; ++i) {
      waits[i] = static_cast<Index>(reads[i].size());
      for (Index w : reads[i]) ++readers.start[w + 1];
    }
    for (size_t w = 0; w < n; ++w) readers.start[w + 1] += readers.start[w];
    readers.items.resize(readers.start[n]);
    std::vector<Index> filled(readers.start.begin(), readers.start.end() - 1);
    for (size_t i = 0; i < n; ++i)
      for (Index w : reads[i]) readers.items[filled[w]++] = static_cast<Index>(i);
  }
  std::priority_queue<Index, std::vector<Index>, std::greater<Index>> ready;
  for (size_t i = 0; i < n; ++i)
    if (waits[i] == 0) ready.push(static_cast<Index>(i));
  std::vector<Index> order;
  order.reserve(n);
  while (!ready.empty()) {
    const Index i = ready.top();
    ready.pop();
    order.push_back(i);
    for (Index r : readers[i])
      if (--waits[r] == 0) ready.push(r);
  }
  if (order.size() != n) return std::nullopt;
  return order;
}

template <typename F>
CalculationOrder Order(const F& formulas) {
  CalculationOrder result;
  if (std::optional<std::vector<Index>> plain = OrderWithoutCircles(formulas, result.ok)) {
    result.order = std::move(*plain);
    return result;
  }
  result.ok = true;
  std::vector<bool> reads_itself;
  std::vector<Index> part_of;
  Lists parts;
  // Each part's own reads of other parts, and the readers of each part.
  std::vector<bool> tainted;
  Lists readers;
  std::vector<Index> waits;
  {
    const Lists reads = FindReads(formulas, reads_itself, result.ok);
    parts = FindParts(reads, part_of);
    const size_t count = parts.Count();

    // A part is circular when it has more than one formula or a formula that reads its own
    // cell; tainted when it is circular or reads a tainted part (those come out before it).
    tainted.assign(count, false);
    waits.assign(count, 0);
    // The other parts each part reads, once each; looked at twice, first to count the readers
    // of each part, then to list them.
    std::vector<Index> read;
    auto parts_read = [&](size_t p) {
      read.clear();
      for (Index v : parts[p])
        for (Index w : reads[v])
          if (part_of[w] != p) read.push_back(part_of[w]);
      std::sort(read.begin(), read.end());
      read.erase(std::unique(read.begin(), read.end()), read.end());
      return std::span<const Index>(read);
    };
    readers.start.assign(count + 1, 0);
    for (size_t p = 0; p < count; ++p) {
      for (Index v : parts[p])
        if (reads_itself[v]) tainted[p] = true;
      if (parts[p].size() > 1) tainted[p] = true;
      if (tainted[p]) result.circular = true;
      const std::span<const Index> what = parts_read(p);
      for (Index q : what) {
        if (tainted[q]) tainted[p] = true;
        ++readers.start[q + 1];
      }
      waits[p] = static_cast<Index>(what.size());
    }
    for (size_t q = 0; q < count; ++q) readers.start[q + 1] += readers.start[q];
    readers.items.resize(readers.start[count]);
    std::vector<Index> filled(readers.start.begin(), readers.start.end() - 1);
    for (size_t p = 0; p < count; ++p)
      for (Index q : parts_read(p)) readers.items[filled[q]++] = static_cast<Index>(p);
  }

  // The parts in turn, each as soon as what it reads is placed: untainted ones before tainted
  // ones (an untainted part reads only untainted ones, so all of them go first), and among those
  // ready the one whose first formula was given first. A part is known by its first formula.
  auto key = [&](size_t p) { return (uint64_t{tainted[p]} << 32) | parts[p][0]; };
  std::priority_queue<uint64_t, std::vector<uint64_t>, std::greater<uint64_t>> ready;
  for (size_t p = 0; p < parts.Count(); ++p)
    if (waits[p] == 0) ready.push(key(p));
  result.order.reserve(formulas.size());
  bool named = false;
  while (!ready.empty()) {
    const uint64_t top = ready.top();
    ready.pop();
    const bool is_tainted = (top >> 32) != 0;
    const Index first = static_cast<Index>(top & 0xFFFFFFFFu);
    const Index p = part_of[first];
    if (is_tainted && !named) {
      named = true;
      result.always_column = formulas.Column(first);
      result.always_row = formulas.Row(first);
    }
    const std::span<const Index> members = parts[p];
    result.order.insert(result.order.end(), members.begin(), members.end());
    for (Index q : readers[p])
      if (--waits[q] == 0) ready.push(key(q));
  }
  return result;
}

}  // namespace

CalculationOrder OrderFormulas(std::span<const OrderedFormula> formulas) {
  auto code = [](const OrderedFormula& f) { return f.code; };
  return Order(Formulas<OrderedFormula, decltype(code)>(formulas, code));
}

CalculationOrder OrderFormulas(std::span<const PlacedFormula> formulas,
                               std::span<const uint8_t> code_block) {
  auto code = [code_block](const PlacedFormula& f) {
    return code_block.subspan(f.code_at, f.code_size);
  };
  return Order(Formulas<PlacedFormula, decltype(code)>(formulas, code));
}

}  // namespace sheetrun::formula
