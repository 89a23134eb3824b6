#pragma once
// A cell store on a memory host and a command screen over the interaction fixture's keys and
// video, for tests of the commands that prompt for ranges and offer menus. The ranges the prompts
// give and the menu choices are queued beforehand; what was asked is kept. A test's constructor
// starts the store (StoreInit) after its own members are made.
#include <deque>
#include <optional>
#include <vector>

#include "cells/StoreHarness.h"
#include "commands/CommandScreen.h"
#include "screen/InteractionFixture.h"

namespace sheetrun::commands::testing {

class CommandScreenFixture : public screen::testing::InteractionFixture {
 protected:
  bool Prompt(int msg, const cells::CellRange* start) {
    offered.push_back(start ? std::optional<cells::CellRange>(*start) : std::nullopt);
    prompts_seen.push_back(msg);
    if (ranges.empty()) return false;
    store.CurrentRange() = ranges.front();
    ranges.pop_front();
    return true;
  }
  int Menu(int menu_no) {
    menus_seen.push_back(menu_no);
    if (choices.empty()) return 0;
    const int c = choices.front();
    choices.pop_front();
    return c;
  }

  host::MemoryClock clock;
  host::MemoryFileSystem files{clock};
  host::EmulatedExpandedMemory ems{64};
  cells::testing::RecordingReporter reporter;
  cells::CellStore store{files, ems, reporter, builder};

  screen::PlainPromptPanel panel;
  screen::PromptArea area{video, builder, panel};
  screen::LineEditor editor{keys, video, builder, bell, panel, area};
  screen::Prompts prompts{editor, area, keys, video, builder, bell, panel};
  screen::MessageDisplay shown{keys, video, services, builder, bell, panel};
  screen::ListView list{keys, video, builder, bell};
  std::deque<cells::CellRange> ranges;
  std::deque<int> choices;
  std::vector<std::optional<cells::CellRange>> offered;
  std::vector<int> prompts_seen;
  std::vector<int> menus_seen;
  CommandScreen screen{prompts,
                       area,
                       list,
                       shown,
                       bell,
                       builder,
                       [this](int m, const cells::CellRange* s) { return Prompt(m, s); },
                       [this](int m) { return Menu(m); }};
};

}  // namespace sheetrun::commands::testing
