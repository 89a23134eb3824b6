#pragma once
// The /Graph dialogue (menu 55 and the menus below it): the type, the ranges, the resets, the
// options, named graphs and Group. It edits the current graph's settings; View and Name Use leave
// it with the request to draw, Save hands the drawing into a PIC file to its caller. The prompts,
// menus, range pointing and the name and file choosers come through GraphMenuUi, so the dialogue
// runs over the real screen or a script.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "cells/CellTypes.h"
#include "graph/GraphSettings.h"
#include "graph/NamedGraphs.h"

namespace sheetrun::graph {

class GraphMenuUi {
 public:
  virtual ~GraphMenuUi() = default;
  // The item code chosen; 0 for Esc, below 0 for Ctrl+Break.
  virtual int ShowMenu(int menu_no) = 0;
  // Range pointing under the prompt, offering `start` when given; false when escaped.
  virtual bool PointRange(int msg_no, const cells::CellRange* start, cells::CellRange& range) = 0;
  virtual std::string MessageText(int msg_no) = 0;
  // The line editor on a text under a prompt of the caller's own; false when escaped.
  virtual bool EditText(const std::string& prompt, std::string& text) = 0;
  // A number; false when escaped.
  virtual bool PromptNumber(int msg_no, double& value) = 0;
  // A whole number from lowest to highest; false when escaped.
  virtual bool PromptNumberInRange(int msg_no, int lowest, int highest, int16_t& value) = 0;
  // A yes/no question with the word's answer as its default; false when escaped.
  virtual bool PromptYesNo(int msg_no, int16_t& word) = 0;
  // A name of the named graphs (the list, or the line editor); nothing when escaped.
  virtual std::optional<std::string> ChooseGraphName(int msg_no) = 0;
  // The line editor for a new name; false when escaped.
  virtual bool EditName(int msg_no, std::string& name) = 0;
  // The format menu over a scale's three words; false when escaped.
  virtual bool ChooseFormat(ScaleFormat& format) = 0;
  virtual void Beep() = 0;
  // An error text ("Name Table full") on the panel.
  virtual void ShowErrorText(int err_no) = 0;
};

class GraphMenu {
 public:
  enum class Outcome { kEscaped, kDone, kBreak, kView };

  struct Hooks {
    // The settings changed (the worksheet state follows them).
    std::function<void()> changed;
    // Save: the file name, the checks and the drawing into the PIC file.
    std::function<void()> save;
  };

  GraphMenu(GraphSettings& settings, NamedGraphs& named, GraphMenuUi& ui)
      : settings_(settings), named_(named), ui_(ui) {}
  Hooks& GetHooks() { return hooks_; }

  // Menu 55 until Quit, Esc, Ctrl+Break or a request to draw.
  Outcome Run();
  // Name Use of a named graph: false when there is none of that name.
  bool UseGraph(const std::string& name);

 private:
  enum class Next { kStay, kLeave, kBreak, kView };

  Next MainItem(int code);
  Next TypeMenu();
  Next ResetMenu();
  Next NameMenu();
  Next GroupItem(bool labels, int msg_no, int* placement_for_all);
  Next OptionsMenu();
  Next OptionsItem(int code);
  Next LegendMenu();
  Next FormatMenu();
  Next TitlesMenu();
  Next ScaleMenu();
  Next ScaleSettings(bool y);
  Next DataLabelsMenu();
  Next PlacementMenu(int range_or_all);
  void EditLegend(int range);
  void EditTitle(int which);
  void CreateName();
  void Changed() {
    if (hooks_.changed) hooks_.changed();
  }

  GraphSettings& settings_;
  NamedGraphs& named_;
  GraphMenuUi& ui_;
  Hooks hooks_;
};

}  // namespace sheetrun::graph
