// Which items of the delivered menu tree, and which function keys, reach a command that no part
// of a run carries yet. The menu walker is driven through every path of the tree; each command it
// reaches is looked up in the registry of a fully wired run. The list below is what is left to
// build: it shrinks as the parts that carry those commands land, and a part that registers a
// command for the first time takes its line out.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/Runtime.h"
#include "commands/RecordingRegistry.h"
#include "host/memory/MemoryHost.h"
#include "maker/DefaultMenus.h"
#include "start/CommandDispatch.h"

namespace sheetrun::app {
namespace {

using commands::Command;

// The menu walker driven by a script of item codes; after the script every menu is left with
// Ctrl+Break and every question answered no, so each walk ends at the first new menu.
class MenuWalk {
 public:
  explicit MenuWalk(const program::MenuSection& menus) : menus_(menus) {
    commands_.run = [this](Command command, int) {
      reached_.push_back(command);
      return static_cast<int16_t>(1);
    };
    start::CommandMenuHooks& h = menu_.Hooks();
    h.show_menu = [this](int menu_no) {
      if (next_ < script_.size()) {
        on_the_way_.insert(menu_no);
        return script_[next_++];
      }
      // A menu shown again after its item was acted on is the way back, not a new level.
      if (!opened_ && !on_the_way_.contains(menu_no)) opened_ = menu_no;
      return static_cast<int16_t>(-1);
    };
    h.ask_yes_no = [](int) { return false; };
    h.show_message_no = [this](int msg_no) {
      if (msg_no == start::CommandMenu::kNotImplementedMsg) told_not_implemented_ = true;
    };
    h.prompt_text = [](int, std::string&) { return false; };
    h.point_range = [](int, cells::CellRange&) { return false; };
    h.prompt_file = [](int, const std::string&, std::string&) { return false; };
  }

  struct Leaf {
    std::string path;  // the item names from the main menu down
    std::vector<Command> commands;
    bool not_implemented = false;
  };

  // Every path of the tree from the main menu down to where a command is run or the walker
  // itself acts.
  std::vector<Leaf> Leaves() {
    std::vector<Leaf> leaves;
    Walk({}, "", leaves);
    return leaves;
  }

 private:
  void Walk(const std::vector<int16_t>& path, const std::string& names, std::vector<Leaf>& out) {
    script_ = path;
    next_ = 0;
    opened_ = 0;
    on_the_way_.clear();
    reached_.clear();
    told_not_implemented_ = false;
    menu_.Run();
    const int opened = opened_;
    if (!reached_.empty() || told_not_implemented_ || opened == 0) {
      if (!path.empty()) out.push_back({names, reached_, told_not_implemented_});
      return;
    }
    // The walker showed a menu of its own: each of its items is a path further down.
    const std::vector<int16_t> here = path;
    for (int n = menus_.FirstItem(opened); n < menus_.EndItem(opened); ++n) {
      const program::MenuItem& item = menus_.Item(n);
      if (item.submenu == program::MenuItem::kUnavailable) continue;
      std::vector<int16_t> longer = here;
      longer.push_back(item.item_code);
      Walk(longer,
           names.empty() ? std::string(item.Name()) : names + " " + std::string(item.Name()), out);
    }
  }

  const program::MenuSection& menus_;
  commands::testing::RecordingRegistry commands_;
  start::CommandMenu menu_{commands_.registry};
  std::vector<int16_t> script_;
  size_t next_ = 0;
  int opened_ = 0;
  std::set<int> on_the_way_;
  std::vector<Command> reached_;
  bool told_not_implemented_ = false;
};

TEST(CommandCoverage, TheMenuItemsAndKeysThatReachNoPartYet) {
  auto owned = std::make_unique<host::MemoryHost>();
  host::MemoryHost* host = owned.get();
  Runtime runtime(std::move(owned), host, HostOptions{}, program::BuildSettings{});
  const commands::CommandRegistry& registry = runtime.Worksheet().Registry();

  const program::MenuSection menus = maker::DefaultMenus();
  std::vector<std::string> unhandled;
  std::set<Command> reached;
  for (const MenuWalk::Leaf& leaf : MenuWalk(menus).Leaves()) {
    for (Command command : leaf.commands) {
      reached.insert(command);
      if (!registry.Handles(command)) unhandled.push_back(leaf.path);
    }
    if (leaf.not_implemented) unhandled.push_back(leaf.path);
  }
  const std::map<Command, std::string> keys = {{Command::kRepeatQuery, "F7"},
                                               {Command::kRepeatTable, "F8"},
                                               {Command::kDrawGraph, "F10"},
                                               {Command::kRunMacro, "Alt+F3"}};
  for (const auto& [command, key] : keys) {
    reached.insert(command);
    if (!registry.Handles(command)) unhandled.push_back(key);
  }
  EXPECT_EQ(unhandled, (std::vector<std::string>{}));
  // Every command is reached from the tree or a key, so none can be forgotten by this list.
  std::vector<Command> never;
  for (int n = 0; n < commands::kCommandCount; ++n) {
    if (!reached.contains(static_cast<Command>(n))) never.push_back(static_cast<Command>(n));
  }
  EXPECT_TRUE(never.empty()) << "a command reached neither from the menus nor from a key";
}

}  // namespace
}  // namespace sheetrun::app
