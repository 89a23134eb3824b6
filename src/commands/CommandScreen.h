#pragma once
// The screen pieces the range-name, go-to and input commands talk through: prompts and their
// area, the list view, messages, menus, and range pointing. A run hands over its own; tests build
// them over the in-memory host.
#include <functional>
#include <string>
#include <string_view>

#include "cells/CellTypes.h"
#include "screen/KeyInputHooks.h"
#include "screen/ListView.h"
#include "screen/MessageDisplay.h"
#include "screen/Prompt.h"
#include "screen/PromptArea.h"

namespace sheetrun::commands {

// Asks for a range with the prompt message, offering a starting range when one is given; true
// with the range in the store's range registers, false when cancelled.
using RangePrompt = std::function<bool(int msg_no, const cells::CellRange* start)>;
// Shows a menu by number; the chosen item's code, 0 after Esc (or less after Ctrl+Break).
using MenuPrompt = std::function<int(int menu_no)>;

struct CommandScreen {
  screen::Prompts& prompts;
  screen::PromptArea& area;
  screen::ListView& list;
  screen::MessageDisplay& messages;
  screen::ErrorBell& bell;
  cells::TextBuilder& builder;
  RangePrompt point_range;
  MenuPrompt menu;

  void ShowMessageText(std::string_view text) {
    builder.PushText(text);
    messages.ShowMessage();
  }
  std::string MessageText(int msg_no) { return prompts.MessageText(msg_no); }
  void ShowErrorText(int err_no) {
    builder.PushEmptyText();
    builder.AppendErrorText(err_no);
    messages.ShowMessage();
  }
};

}  // namespace sheetrun::commands
