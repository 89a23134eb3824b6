// The /Graph dialogue driven by a script of menu choices and answers.
#include "graph/GraphMenu.h"

#include <gtest/gtest.h>

#include <deque>
#include <variant>

#include "cells/StoreHarness.h"
#include "commands/RangeNames.h"

namespace sheetrun::graph {
namespace {

using cells::CellRange;

// Each prompt and menu takes the next answer of the script; a menu past the end escapes.
class ScriptedUi : public GraphMenuUi {
 public:
  using Answer = std::variant<int, CellRange, std::string, double>;
  std::deque<Answer> script;
  std::vector<int> menus;
  std::vector<std::string> prompts;
  int beeps = 0;
  std::vector<int> errors;

  int ShowMenu(int menu_no) override {
    menus.push_back(menu_no);
    return Take<int>(0);
  }
  bool PointRange(int msg_no, const CellRange* start, CellRange& range) override {
    prompts.push_back(std::to_string(msg_no) + (start ? " offering" : ""));
    return TakeInto(range);
  }
  std::string MessageText(int msg_no) override {
    return msg_no == 260 ? "Edit Legend " : "Edit Title ";
  }
  bool EditText(const std::string& prompt, std::string& text) override {
    prompts.push_back(prompt);
    return TakeInto(text);
  }
  bool PromptNumber(int msg_no, double& value) override {
    prompts.push_back(std::to_string(msg_no));
    return TakeInto(value);
  }
  bool PromptNumberInRange(int msg_no, int lowest, int highest, int16_t& value) override {
    prompts.push_back(std::to_string(msg_no) + " " + std::to_string(lowest) + "-" +
                      std::to_string(highest));
    int v = 0;
    if (!TakeInto(v)) return false;
    value = static_cast<int16_t>(v);
    return true;
  }
  bool PromptYesNo(int msg_no, int16_t& word) override {
    prompts.push_back(std::to_string(msg_no));
    int v = 0;
    if (!TakeInto(v)) return false;
    word = static_cast<int16_t>(v);
    return true;
  }
  std::optional<std::string> ChooseGraphName(int msg_no) override {
    prompts.push_back(std::to_string(msg_no));
    std::string name;
    if (!TakeInto(name)) return std::nullopt;
    return name;
  }
  bool EditName(int msg_no, std::string& name) override {
    prompts.push_back(std::to_string(msg_no));
    return TakeInto(name);
  }
  bool ChooseFormat(ScaleFormat& format) override {
    format = {0, 0, 2};
    return true;
  }
  void Beep() override { ++beeps; }
  void ShowErrorText(int err_no) override { errors.push_back(err_no); }

 private:
  template <typename T>
  T Take(T otherwise) {
    if (script.empty() || !std::holds_alternative<T>(script.front())) return otherwise;
    T v = std::get<T>(script.front());
    script.pop_front();
    return v;
  }
  // An int 0 in the script where an answer is wanted escapes the prompt.
  template <typename T>
  bool TakeInto(T& out) {
    if (script.empty()) return false;
    if (std::holds_alternative<int>(script.front()) && !std::is_same_v<T, int> &&
        std::get<int>(script.front()) == 0) {
      script.pop_front();
      return false;
    }
    if (!std::holds_alternative<T>(script.front())) return false;
    out = std::get<T>(script.front());
    script.pop_front();
    return true;
  }
};

struct MenuFixture : ::testing::Test {
  cells::testing::StoreHarness h;
  commands::RangeNames names{h.store, h.builder};
  NamedGraphs named{h.store, h.builder, names};
  GraphSettings s;
  ScriptedUi ui;
  GraphMenu menu{s, named, ui};
  int changes = 0;
  void SetUp() override {
    menu.GetHooks().changed = [this] { ++changes; };
  }
  GraphMenu::Outcome Run(std::initializer_list<ScriptedUi::Answer> script) {
    ui.script.assign(script.begin(), script.end());
    return menu.Run();
  }
};

TEST_F(MenuFixture, TypeRangesAndViewLeaveWithTheRequestToDraw) {
  EXPECT_EQ(Run({1, 2, 2, CellRange{1, 1, 1, 4}, 3, CellRange{2, 1, 2, 4}, 10}),
            GraphMenu::Outcome::kView);
  EXPECT_EQ(s.type, GraphType::kBar);
  EXPECT_EQ(s.x, (CellRange{1, 1, 1, 4}));
  EXPECT_EQ(s.data[0], (CellRange{2, 1, 2, 4}));
  EXPECT_EQ(ui.prompts, (std::vector<std::string>{"259", "291"}));
  EXPECT_EQ(changes, 3);
  // The next time the ranges are offered again; Esc leaves them, Quit goes back to READY.
  EXPECT_EQ(Run({3, 0, 14}), GraphMenu::Outcome::kDone);
  EXPECT_EQ(ui.prompts.back(), "291 offering");
  EXPECT_EQ(s.data[0], (CellRange{2, 1, 2, 4}));
  EXPECT_EQ(Run({}), GraphMenu::Outcome::kEscaped);
  EXPECT_EQ(Run({-1}), GraphMenu::Outcome::kBreak);
}

TEST_F(MenuFixture, GroupLegendsTitlesScaleAndDataLabels) {
  Run({15,
       CellRange{1, 1, 3, 5},
       1,  // Group columnwise
       12,
       1,
       7,
       CellRange{2, 1, 2, 6},  // Options Legend Range
       3,
       1,
       std::string(50, 't'),  // Titles First, cut to 39
       1,
       2,
       std::string("Actual"),  // Legend B
       5,
       1,
       2,
       4,
       500.0,
       5,
       6,
       0,
       7,  // Y-Scale: Manual, Upper, Format, No
       5,
       3,
       8192,  // Skip
       8,
       8,
       CellRange{4, 1, 5, 5},
       1,
       5,  // Data-Labels Group, Above for all
       6,
       9,
       14});  // Color, Quit, Quit
  EXPECT_EQ(s.x, (CellRange{1, 1, 1, 5}));
  EXPECT_EQ(s.data[1], (CellRange{3, 1, 3, 5}));
  EXPECT_EQ(s.data[2], CellRange{});
  EXPECT_EQ(s.legends[0], "\\B1");
  EXPECT_EQ(s.legends[1], "Actual");
  EXPECT_EQ(s.titles[0], std::string(39, 't'));
  EXPECT_TRUE(s.YManual());
  EXPECT_EQ(s.y_upper, 500);
  EXPECT_EQ(s.y_format, (ScaleFormat{0, 0, 2}));
  EXPECT_EQ(s.y_indicator, 0);
  EXPECT_EQ(s.skip, 8192);
  EXPECT_EQ(s.labels[0], (CellRange{4, 1, 4, 5}));
  EXPECT_EQ(s.labels[1], (CellRange{5, 1, 5, 5}));
  EXPECT_EQ(s.placements,
            (std::array<Placement, 6>{Placement::kAbove, Placement::kAbove, Placement::kAbove,
                                      Placement::kAbove, Placement::kAbove, Placement::kAbove}));
  EXPECT_TRUE(s.Colour());
  EXPECT_NE(std::find(ui.prompts.begin(), ui.prompts.end(), "Edit Legend B"), ui.prompts.end());
  EXPECT_NE(std::find(ui.prompts.begin(), ui.prompts.end(), "268 1-8192"), ui.prompts.end());
}

TEST_F(MenuFixture, NamedGraphsFromTheMenu) {
  s.type = GraphType::kLine;
  // Create: a name of 16 characters beeps and is asked again.
  Run({13, 2, std::string("A_NAME_OF_16_CHS"), std::string("trend"), 14});
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_EQ(named.Names(), (std::vector<std::string>{"TREND"}));
  // Use of a name that is no graph beeps; of one that is, it becomes current and is drawn.
  s.type = GraphType::kPie;
  EXPECT_EQ(Run({13, 1, std::string("NOSUCH"), 14}), GraphMenu::Outcome::kDone);
  EXPECT_EQ(ui.beeps, 2);
  EXPECT_EQ(Run({13, 1, std::string("TREND")}), GraphMenu::Outcome::kView);
  EXPECT_EQ(s.type, GraphType::kLine);
  // A full table refuses with "Name Table full" and the dialogue goes on.
  named.max_graphs = 1;
  EXPECT_EQ(Run({13, 2, std::string("OTHER"), 14}), GraphMenu::Outcome::kDone);
  EXPECT_EQ(ui.errors, std::vector<int>{8});
  Run({13, 3, std::string("trend"), 13, 4, 14});
  EXPECT_EQ(named.Count(), 0);
}

TEST_F(MenuFixture, SaveIsHandedToItsHookAndTheMenuStays) {
  int saves = 0;
  menu.GetHooks().save = [&saves] { ++saves; };
  EXPECT_EQ(Run({11, 11, 14}), GraphMenu::Outcome::kDone);
  EXPECT_EQ(saves, 2);
}

}  // namespace
}  // namespace sheetrun::graph
