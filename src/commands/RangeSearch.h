#pragma once
// Range Srch: finding a text in the labels of a range, and replacing it. The range, the search
// text and the replacement are kept from one use to the next (not saved). Matching ignores the
// case of letters; only text cells with a plain value are searched, column by column, top to
// bottom.
#include <cstdint>
#include <string>
#include <string_view>

#include "cells/CellTypes.h"
#include "commands/CommandScreen.h"
#include "commands/EditHooks.h"
#include "entry/StoreEntry.h"

namespace sheetrun::commands {

// Where a match is shown.
class SearchScreen {
 public:
  virtual ~SearchScreen() = default;
  // The pointer moves to the cell (the window scrolls to show it) and the cell's contents show
  // on the cell line, `text` (the label prefix in front), with `length` characters from `offset`
  // in the highlight colour.
  virtual void ShowMatch(int column, int row, std::string_view text, size_t offset,
                         size_t length) = 0;
  // What the highlight covered is drawn as it was.
  virtual void EndMatch() = 0;
  // The pointer on a cell, the window scrolled to show it.
  virtual void PutPointer(int column, int row) = 0;
  // A replaced cell is drawn again.
  virtual void RedrawCell(int column, int row) = 0;
};

class RangeSearch {
 public:
  static constexpr int kRangeMsg = 59;      // "Range to search"
  static constexpr int kSearchMsg = 60;     // "String to search for:"
  static constexpr int kReplaceMsg = 61;    // "Replacement string:"
  static constexpr int kNoMoreMsg = 50;     // "No (more) matching strings"
  static constexpr int kSearchMenu = 101;   // Labels
  static constexpr int kKindMenu = 102;     // Find, Replace
  static constexpr int kFindMenu = 103;     // Next, Quit
  static constexpr int kReplaceMenu = 104;  // Replace, All, Next, Quit
  static constexpr size_t kMaxLabel = 240;  // what a label may hold
  static constexpr size_t kMaxSearch = 255;

  RangeSearch(entry::EntryStore& entry, CommandScreen& screen, SearchScreen& matches,
              EditHooks edit)
      : entry_(entry), screen_(screen), matches_(matches), edit_(std::move(edit)) {}

  // The remembered words; the range's first column is 0 until a search has been made.
  cells::CellRange search_range{};
  std::string search_text;
  std::string replace_text;

  // The command: 0 when escaped back to the Range menu, 1 when it ran, -1 after Ctrl+Break.
  int16_t Search();

  enum class Ended { kDone, kBackToMenu, kBroken };
  // The search over the remembered range with the remembered texts.
  Ended Run(bool replace);

 private:
  enum class Step { kGoOn, kStop };
  // Replaces the occurrence at `at`; `next` is where the search goes on. kStop when the entry
  // check refused the cell (its message has been shown).
  Step Replace(int column, int row, const std::string& text, size_t at, size_t& next);
  bool PromptSearchText();

  entry::EntryStore& entry_;
  CommandScreen& screen_;
  SearchScreen& matches_;
  EditHooks edit_;
  bool replace_all_ = false;
  cells::CellRef last_replaced_{};
  int replaced_ = 0;
};

}  // namespace sheetrun::commands
