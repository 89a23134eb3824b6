/*
 * Finds a text in the plain text cells of a range and, on request, replaces it match by match or
 * all at once. Search gathers the range and the texts and moves between the menus; Run walks the
 * cells, shows each match and acts on the answer; Replace builds the new text and stores it
 * through the entry checks. Run resets the replacement count and the last replaced cell, Replace
 * updates them, and Search uses the count afterwards to decide on recalculation.
 */
#include "commands/RangeSearch.h"

#include <algorithm>

#include "cells/LabelPrefix.h"

namespace sheetrun::commands {

namespace {

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

}  // namespace

bool RangeSearch::PromptSearchText() {
  for (;;) {
    // The prompt edits a copy, so cancelling leaves the remembered text as it was.
    std::string text = search_text;
    if (screen_.prompts.PromptText(kSearchMsg, screen::edit_start::kEditDefault, search_text,
                                   text) == screen::kEditCancelled)
      return false;
    if (text.size() > kMaxSearch) text.resize(kMaxSearch);
    // Nothing to look for would match everywhere and nowhere: the prompt stays.
    if (text.empty()) {
      screen_.bell.ErrorBeep();
      continue;
    }
    search_text = text;
    return true;
  }
}

int16_t RangeSearch::Search() {
  const cells::CellRange* offered = search_range.first_column > 0 ? &search_range : nullptr;
  if (!screen_.point_range(kRangeMsg, offered)) return 0;
  search_range = cells::NormalizeRange(entry_.Cells().Store().CurrentRange());
  if (!PromptSearchText()) return 0;
  for (;;) {
    const int what = screen_.menu(kSearchMenu);
    if (what < 0) return -1;
    if (what == 0) return 0;
    if (what != 1) continue;
    for (;;) {
      const int kind = screen_.menu(kKindMenu);
      if (kind < 0) return -1;
      if (kind == 0) break;
      if (kind != 1 && kind != 2) continue;
      const bool replace = kind == 2;
      if (replace) {
        std::string text = replace_text;
        // Cancelling returns to the Find/Replace menu. An empty replacement is accepted and
        // deletes each match it is applied to.
        if (screen_.prompts.PromptText(kReplaceMsg, screen::edit_start::kEditDefault, replace_text,
                                       text) == screen::kEditCancelled)
          continue;
        if (text.size() > kMaxSearch) text.resize(kMaxSearch);
        replace_text = text;
      }
      const Ended ended = Run(replace);
      // Done before the outcome is looked at, so replacements made before a break or an escape are
      // recalculated too.
      if (replaced_ > 0) edit_.RecalcIfAutomatic();
      switch (ended) {
        case Ended::kDone:
          return 1;
        case Ended::kBroken:
          return -1;
        case Ended::kBackToMenu:
          break;
      }
      break;
    }
  }
}

RangeSearch::Step RangeSearch::Replace(int column, int row, const std::string& text, size_t at,
                                       size_t& next) {
  std::string changed = text.substr(0, at) + replace_text + text.substr(at + search_text.size());
  // A prefix character that now begins the text is taken as the cell's prefix.
  const bool prefix = !changed.empty() && cells::PrefixCode(changed.front()) >= 0;
  if (changed.size() - (prefix ? 1 : 0) > kMaxLabel) {
    // Too long for a label: this cell keeps its text, and the search goes on after it.
    next = at + 1;
    return Step::kGoOn;
  }
  const entry::StoreOutcome out =
      entry_.StoreEntry(column, row, entry::EntryValue::Text(std::move(changed)));
  if (out != entry::StoreOutcome::kStored) {
    const int msg = entry::MessageOf(out);
    if (msg != 0) screen_.messages.ShowMessageNo(msg);
    return Step::kStop;
  }
  // Going on behind the inserted text keeps a replacement that contains the search text from being
  // matched again without end. A prefix leaves the text and shifts it by one: replacing "a" in
  // "abc" by "'x" stores "xbc", and next is 0 + 2 - 1 = 1, the "b".
  next = at + replace_text.size();
  if (prefix && next > 0) --next;
  last_replaced_ = {static_cast<int16_t>(column), static_cast<int16_t>(row)};
  ++replaced_;
  matches_.RedrawCell(column, row);
  return Step::kGoOn;
}

RangeSearch::Ended RangeSearch::Run(bool replace) {
  const std::string key = Upper(search_text);
  entry::EntryCells& cells = entry_.Cells();
  const cells::CellRange range = cells::NormalizeRange(search_range);
  replace_all_ = false;
  last_replaced_ = {};
  replaced_ = 0;
  if (!key.empty() && range.first_column > 0) {
    for (int c = range.first_column; c <= range.last_column; ++c) {
      for (const entry::RecordSpan& span : cells.RecordsIn(c, range.first_row, range.last_row)) {
        if (!cells::IsTextKind(span.flags) ||
            cells::StateOf(span.flags) != cells::ValueState::kPlain)
          continue;
        // A span may reach beyond the range: rows 3 to 40 within a range of rows 10 to 20 are
        // searched from 10 to 20.
        const int top = std::max<int>(span.row, range.first_row);
        const int bottom = std::min<int>(span.last_row, range.last_row);
        for (int row = top; row <= bottom; ++row) {
          size_t from = 0;
          for (;;) {
            // Read anew on each pass, because Replace may have changed the cell.
            const std::string text = cells.TextOf(c, row);
            if (from > text.size()) break;
            // Upper changes no lengths, so a position found in the upper-case copy is also valid
            // in text.
            const size_t at = Upper(text).find(key, from);
            if (at == std::string::npos) break;
            if (replace_all_) {
              if (Replace(c, row, text, at, from) == Step::kStop) return Ended::kDone;
              continue;
            }
            // The prefix in front moves the match one place to the right, hence the offset at + 1.
            const std::string shown = std::string(1, cells.PrefixOf(c, row)) + text;
            matches_.ShowMatch(c, row, shown, at + 1, key.size());
            const int choice = screen_.menu(replace ? kReplaceMenu : kFindMenu);
            // Called before any of the returns below, so the highlight is removed whatever the
            // answer.
            matches_.EndMatch();
            if (choice < 0) return Ended::kBroken;
            if (choice == 0) return Ended::kBackToMenu;
            if (!replace) {
              if (choice == 2) return Ended::kDone;
              // One character on, not one match on, so overlapping matches count: "ana" is found
              // in "banana" at 1 and again at 3.
              from = at + 1;
              continue;
            }
            switch (choice) {
              case 1:
              case 2:
                if (Replace(c, row, text, at, from) == Step::kStop) return Ended::kDone;
                // Set only after this match was replaced; from then on the loop replaces without
                // showing or asking.
                replace_all_ = choice == 2;
                break;
              case 4:
                return Ended::kDone;
              default:
                from = at + 1;
                break;
            }
          }
        }
      }
    }
  }
  if (replace_all_) {
    // Matches replaced without asking do not move the pointer, so it is put on the last changed
    // cell here. The column is still 0 when nothing was replaced.
    if (last_replaced_.column > 0) matches_.PutPointer(last_replaced_.column, last_replaced_.row);
  } else {
    screen_.messages.ShowMessageNo(kNoMoreMsg);
  }
  return Ended::kDone;
}

}  // namespace sheetrun::commands
