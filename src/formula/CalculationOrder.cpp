#include "formula/CalculationOrder.h"

#include <algorithm>
#include <map>

#include "formula/Decompiler.h"

namespace sheetrun::formula {

CalculationOrder OrderFormulas(std::span<const OrderedFormula> formulas) {
  CalculationOrder result;
  const size_t n = formulas.size();
  // The formulas of each column by row.
  std::map<int, std::vector<std::pair<int, size_t>>> byColumn;
  for (size_t i = 0; i < n; ++i) byColumn[formulas[i].column].push_back({formulas[i].row, i});
  for (auto& [column, rows] : byColumn) std::sort(rows.begin(), rows.end());

  // uses[i]: the formulas whose cells formula i reads.
  std::vector<std::vector<size_t>> uses(n);
  std::vector<FormulaReference> refs;
  for (size_t i = 0; i < n; ++i) {
    refs.clear();
    if (!Decompiler::References(formulas[i].code, refs)) result.ok = false;
    for (const auto& r : refs) {
      for (auto it = byColumn.lower_bound(r.range[0]); it != byColumn.end() && it->first <= r.range[2]; ++it) {
        auto& rows = it->second;
        auto from = std::lower_bound(rows.begin(), rows.end(), std::pair<int, size_t>{r.range[1], 0});
        for (; from != rows.end() && from->first <= r.range[3]; ++from) uses[i].push_back(from->second);
      }
    }
  }

  // Strongly connected parts (iterative Tarjan); they come out dependencies first.
  std::vector<int> index(n, -1), low(n, 0), part(n, -1);
  std::vector<bool> onStack(n, false);
  std::vector<size_t> stack;
  std::vector<std::vector<size_t>> parts;
  int counter = 0;
  for (size_t start = 0; start < n; ++start) {
    if (index[start] >= 0) continue;
    std::vector<std::pair<size_t, size_t>> work{{start, 0}};
    while (!work.empty()) {
      auto& [v, next] = work.back();
      if (next == 0 && index[v] < 0) {
        index[v] = low[v] = counter++;
        stack.push_back(v);
        onStack[v] = true;
      }
      if (next < uses[v].size()) {
        size_t w = uses[v][next++];
        if (index[w] < 0) {
          work.push_back({w, 0});
        } else if (onStack[w]) {
          low[v] = std::min(low[v], index[w]);
        }
        continue;
      }
      if (low[v] == index[v]) {
        std::vector<size_t> members;
        size_t w;
        do {
          w = stack.back();
          stack.pop_back();
          onStack[w] = false;
          part[w] = static_cast<int>(parts.size());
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

  // A part is circular when it has more than one formula or a formula that reads its own cell;
  // tainted when it is circular or reads a tainted part. Untainted parts go first.
  std::vector<bool> tainted(parts.size(), false);
  for (size_t p = 0; p < parts.size(); ++p) {
    bool circular = parts[p].size() > 1;
    for (size_t v : parts[p])
      for (size_t w : uses[v]) {
        if (w == v) circular = true;
        if (part[w] != static_cast<int>(p) && tainted[part[w]]) tainted[p] = true;
      }
    if (circular) tainted[p] = true;
    if (circular) result.circular = true;
  }
  for (size_t p = 0; p < parts.size(); ++p)
    if (!tainted[p]) result.order.insert(result.order.end(), parts[p].begin(), parts[p].end());
  bool first = true;
  for (size_t p = 0; p < parts.size(); ++p) {
    if (!tainted[p]) continue;
    if (first) {
      result.alwaysColumn = formulas[parts[p][0]].column;
      result.alwaysRow = formulas[parts[p][0]].row;
      first = false;
    }
    result.order.insert(result.order.end(), parts[p].begin(), parts[p].end());
  }
  return result;
}

}  // namespace sheetrun::formula
