#include "formula/CalculationOrder.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "formula/Decompiler.h"

namespace sheetrun::formula {

namespace {

constexpr int kLastRow = 32767;  // a range whose last row is 0 or less runs to the last row

// reads[i]: the other formulas whose cells formula i reads; reads_itself[i]: it reads its own.
void FindReads(std::span<const OrderedFormula> formulas, std::vector<std::vector<size_t>>& reads,
               std::vector<bool>& reads_itself, bool& ok) {
  const size_t n = formulas.size();
  std::map<std::pair<int, int>, size_t> index;
  for (size_t i = 0; i < n; ++i) index[{formulas[i].column, formulas[i].row}] = i;
  reads.assign(n, {});
  reads_itself.assign(n, false);
  std::vector<FormulaReference> refs;
  for (size_t i = 0; i < n; ++i) {
    refs.clear();
    if (!Decompiler::References(formulas[i].code, refs)) ok = false;
    std::vector<size_t>& out = reads[i];
    for (const FormulaReference& r : refs) {
      int c1 = std::min(r.range[0], r.range[2]), c2 = std::max(r.range[0], r.range[2]);
      int r1 = std::min(r.range[1], r.range[3]), r2 = std::max(r.range[1], r.range[3]);
      if (r2 <= 0) r2 = kLastRow;
      for (int col = std::max(c1, 1); col <= c2 && col <= 256; ++col)
        for (auto it = index.lower_bound({col, r1});
             it != index.end() && it->first.first == col && it->first.second <= r2; ++it) {
          if (it->second == i)
            reads_itself[i] = true;
          else
            out.push_back(it->second);
        }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
  }
}

// Strongly connected parts (iterative Tarjan, so that long chains do not exhaust the stack);
// they come out with the parts they read before them. Each part's formulas are sorted.
std::vector<std::vector<size_t>> FindParts(const std::vector<std::vector<size_t>>& reads,
                                           std::vector<size_t>& part_of) {
  const size_t n = reads.size();
  std::vector<int> index(n, -1), low(n, 0);
  std::vector<bool> on_stack(n, false);
  std::vector<size_t> stack;
  std::vector<std::vector<size_t>> parts;
  part_of.assign(n, 0);
  int counter = 0;
  for (size_t start = 0; start < n; ++start) {
    if (index[start] >= 0) continue;
    std::vector<std::pair<size_t, size_t>> work{{start, 0}};
    while (!work.empty()) {
      auto& [v, next] = work.back();
      if (next == 0 && index[v] < 0) {
        index[v] = low[v] = counter++;
        stack.push_back(v);
        on_stack[v] = true;
      }
      if (next < reads[v].size()) {
        size_t w = reads[v][next++];
        if (index[w] < 0)
          work.push_back({w, 0});
        else if (on_stack[w])
          low[v] = std::min(low[v], index[w]);
        continue;
      }
      if (low[v] == index[v]) {
        std::vector<size_t> members;
        size_t w;
        do {
          w = stack.back();
          stack.pop_back();
          on_stack[w] = false;
          part_of[w] = parts.size();
          members.push_back(w);
        } while (w != v);
        std::sort(members.begin(), members.end());
        parts.push_back(std::move(members));
      }
      size_t done = v;
      work.pop_back();
      if (!work.empty()) low[work.back().first] = std::min(low[work.back().first], low[done]);
    }
  }
  return parts;
}

}  // namespace

CalculationOrder OrderFormulas(std::span<const OrderedFormula> formulas) {
  CalculationOrder result;
  std::vector<std::vector<size_t>> reads;
  std::vector<bool> reads_itself;
  FindReads(formulas, reads, reads_itself, result.ok);
  std::vector<size_t> part_of;
  const std::vector<std::vector<size_t>> parts = FindParts(reads, part_of);
  const size_t count = parts.size();

  // A part is circular when it has more than one formula or a formula that reads its own cell;
  // tainted when it is circular or reads a tainted part (those come out before it).
  std::vector<bool> tainted(count, false);
  std::vector<std::vector<size_t>> readers(count);
  std::vector<size_t> waits(count, 0);
  for (size_t p = 0; p < count; ++p) {
    std::set<size_t> read;
    for (size_t v : parts[p]) {
      if (reads_itself[v]) tainted[p] = true;
      for (size_t w : reads[v])
        if (part_of[w] != p) read.insert(part_of[w]);
    }
    if (parts[p].size() > 1) tainted[p] = true;
    if (tainted[p]) result.circular = true;
    for (size_t q : read) {
      if (tainted[q]) tainted[p] = true;
      readers[q].push_back(p);
    }
    waits[p] = read.size();
  }

  // The parts in turn, each as soon as what it reads is placed: untainted ones before tainted
  // ones (an untainted part reads only untainted ones, so all of them go first), and among those
  // ready the one whose first formula was given first.
  std::set<std::tuple<bool, size_t, size_t>> ready;  // tainted, first formula, part
  for (size_t p = 0; p < count; ++p)
    if (waits[p] == 0) ready.insert({tainted[p], parts[p][0], p});
  bool named = false;
  while (!ready.empty()) {
    const auto [is_tainted, first, p] = *ready.begin();
    ready.erase(ready.begin());
    if (is_tainted && !named) {
      named = true;
      result.always_column = formulas[first].column;
      result.always_row = formulas[first].row;
    }
    result.order.insert(result.order.end(), parts[p].begin(), parts[p].end());
    for (size_t q : readers[p])
      if (--waits[q] == 0) ready.insert({tainted[q], parts[q][0], q});
  }
  return result;
}

}  // namespace sheetrun::formula
