/*
 * Holds the current graph's settings in memory and mirrors them into the loaded program's state
 * bytes and string slots after each change; loading a program copies them the other way. Plug
 * connects the commands and hands over the stored references, without which the named graphs
 * register nothing. Row changes then reach the settings through registered getters and setters.
 * The dialogue, the macros and the draw command share one graph screen, and a graph still shown is
 * taken down before another is drawn.
 */
#include "app/GraphModule.h"

#include <array>

#include "graph/GraphPictures.h"
#include "program/StateImage.h"

namespace sheetrun::app {

namespace st = program::state_offset;
using program::StringSlots;

namespace {

// The thirteen ranges of one graph's settings: X, A to F, and the six data-label ranges.
constexpr int kRangesPerGraph = 1 + 2 * graph::kDataRanges;

// Numbers the ranges of one graph so that loops can reach them: 0 is X, 1 to 6 are the data ranges
// and 7 to 12 their labels. For example, n = 8 gives labels[1], the label range of data[1]. The
// caller keeps n below kRangesPerGraph.
cells::CellRange& RangeOf(graph::GraphSettings& s, int n) {
  if (n == 0) return s.x;
  if (n <= graph::kDataRanges) return s.data[static_cast<size_t>(n - 1)];
  return s.labels[static_cast<size_t>(n - 1 - graph::kDataRanges)];
}

}  // namespace

GraphModule::GraphModule(const GraphParts& parts)
    : p_(parts),
      named_(parts.store, parts.run.text, parts.entry.names),
      cells_(parts.display_cells, parts.display, parts.run.text),
      ui_(GraphMenuScreen::Parts{parts.menus, parts.prompts, parts.run.keys, parts.run.bell,
                                 parts.messages, parts.display, parts.entry}),
      menu_(settings_, named_, ui_),
      screen_(parts.run.host.Graph(), parts.run.video) {
  // The hooks capture this, which stays valid because the module can be neither copied nor moved.
  menu_.GetHooks().changed = [this] { WriteBack(); };
  menu_.GetHooks().save = [this] { SavePic(); };
  // A change to the list can shift its rows, and the registrations go by row number, so they are
  // made anew after the settings and the count are written.
  named_.on_change = [this] {
    WriteBack();
    RegisterNamedGraphs();
  };
}

void GraphModule::Plug(RunPlugs& plugs) {
  using commands::Command;
  plugs.registry.Register(Command::kGraph, [this](int) -> int16_t {
    switch (menu_.Run()) {
      case graph::GraphMenu::Outcome::kEscaped:
        return 0;
      case graph::GraphMenu::Outcome::kBreak:
        return -1;
      case graph::GraphMenu::Outcome::kView:
        // Nothing is drawn here: the request is left for the command menu, and the dialogue
        // returns 1 as it does when it is done. Escape returns 0 and break returns -1.
        p_.command_menu.graph_view_request = true;
        return 1;
      case graph::GraphMenu::Outcome::kDone:
        break;
    }
    return 1;
  });
  plugs.registry.Register(Command::kDrawGraph, [this](int) -> int16_t {
    DrawGraph();
    return 1;
  });
  references_ = &plugs.references;
  // The current graph's ranges are fields of this module: adjusted in place, then written back.
  for (int n = 0; n < kRangesPerGraph; ++n) {
    current_ranges_.push_back(plugs.references.Add(
        commands::StoredReferences::Access{[this, n] { return RangeOf(settings_, n); },
                                           [this, n](const cells::CellRange& range) {
                                             RangeOf(settings_, n) = range;
                                             WriteBack();
                                           },
                                           {}}));
  }
}

// Replaces the registrations of the named graphs, thirteen for each, so three graphs make 39. The
// old ones go first, since their row numbers may now mean other graphs. Before Plug there is
// nowhere to register and the call does nothing.
void GraphModule::RegisterNamedGraphs() {
  if (references_ == nullptr) return;
  named_ranges_.clear();
  const int count = named_.Count();
  named_ranges_.reserve(static_cast<size_t>(count) * kRangesPerGraph);
  for (int row = 1; row <= count; ++row) {
    for (int n = 0; n < kRangesPerGraph; ++n) {
      named_ranges_.push_back(references_->Add(commands::StoredReferences::Access{
          [this, row, n] {
            std::string record;
            if (!named_.RecordAt(row, record)) return cells::CellRange{};
            std::optional<graph::GraphSettings> s = graph::NamedGraphs::Decode(record);
            return s ? RangeOf(*s, n) : cells::CellRange{};
          },
          [this, row, n](const cells::CellRange& range) {
            // The record is read afresh for each write, so the thirteen setters of one graph each
            // replace their own range and keep what the others have just stored.
            std::string record;
            if (!named_.RecordAt(row, record)) return;
            std::optional<graph::GraphSettings> s = graph::NamedGraphs::Decode(record);
            if (!s) return;
            RangeOf(*s, n) = range;
            named_.RewriteAt(row, *s);
          },
          {}}));
    }
  }
}

void GraphModule::OnProgramLoaded(const start::LoadedProgram& loaded) {
  GraphOff();
  graph::GraphSettings s;
  std::array<uint8_t, graph::GraphSettings::kBlockSize> block{};
  const auto bytes = loaded.state.Bytes();
  std::copy_n(bytes.begin() + st::kGraphSettings, block.size(), block.begin());
  graph::GraphSettings stored;
  stored.DecodeBlock(block);
  // A block never written holds a skip factor of 0: the defaults stand.
  if (stored.skip != 0) s = stored;
  // Titles and legends lie in string slots outside the block, so they are taken over even when the
  // block was never written and the defaults stand.
  for (int n = 0; n < 4; ++n) {
    s.titles[static_cast<size_t>(n)] = loaded.strings.Slot(StringSlots::kFirstTitle + n);
  }
  for (int n = 0; n < graph::kDataRanges; ++n) {
    s.legends[static_cast<size_t>(n)] = loaded.strings.Slot(StringSlots::kFirstLegend + n);
  }
  settings_ = s;
  RegisterNamedGraphs();
}

void GraphModule::WriteBack() {
  program::StateImage& state = p_.loaded.state;
  std::array<uint8_t, graph::GraphSettings::kBlockSize> block{};
  settings_.EncodeBlock(block);
  std::copy(block.begin(), block.end(), state.MutableBytes().begin() + st::kGraphSettings);
  // The count comes from the named graphs, not from the settings, which is why a change to their
  // list also passes through here.
  state.SetWord(st::kGraphCount, static_cast<int16_t>(named_.Count()));
  for (int n = 0; n < 4; ++n) {
    p_.loaded.strings.SetSlot(StringSlots::kFirstTitle + n,
                              settings_.titles[static_cast<size_t>(n)]);
  }
  for (int n = 0; n < graph::kDataRanges; ++n) {
    p_.loaded.strings.SetSlot(StringSlots::kFirstLegend + n,
                              settings_.legends[static_cast<size_t>(n)]);
  }
}

// A graph already up is removed first. When the screen cannot show the new one, the bell sounds
// and the worksheet stays; callers learn of it by false.
bool GraphModule::ShowGraph() {
  if (screen_.Shown()) GraphOff();
  if (!screen_.Show(settings_, cells_)) {
    p_.run.bell.ErrorBeep();
    return false;
  }
  return true;
}

void GraphModule::DrawGraph() {
  if (!ShowGraph()) return;
  // Reached only with a graph up; otherwise the run would wait for a key over the worksheet. The
  // key only ends the view and is not passed on.
  p_.run.keys.GetKey();
  GraphOff();
}

bool GraphModule::GraphOn(const std::optional<std::string>& name, bool display) {
  if (name && !menu_.UseGraph(*name)) return false;
  if (display) ShowGraph();
  return true;
}

// May be called at any time: with no graph shown it returns before the redraw, so loading and
// releasing a program can call it unconditionally.
void GraphModule::GraphOff() {
  if (!screen_.Shown()) return;
  screen_.Remove();
  p_.display.RedrawScreen();
}

// Accepts kNone and does nothing, so a write's result can be passed straight in. The recorded
// error's own text is tried first, the general message with the file name only when there is none.
void GraphModule::ReportWriteError(host::DosError error, const std::string& name) {
  if (error == host::DosError::kNone) return;
  p_.run.file_errors.Record(error);
  if (!p_.run.file_errors.ShowFileErrorText(p_.run.text, p_.messages)) {
    p_.files.ShowError(kCantOpenErr, name);
  }
}

void GraphModule::SavePic() {
  const std::string name = p_.files.ChooseFile(kPicFileMsg, "", ".PIC");
  p_.display.DrawControlPanel();
  if (name.empty()) return;
  // Nothing is opened for a graph that has nothing to draw.
  std::optional<std::vector<uint8_t>> pic = graph::PicBytes(settings_, cells_);
  if (!pic) {
    p_.run.bell.ErrorBeep();
    return;
  }
  if (!p_.files.ExistingFileCheck(name)) return;
  const host::DosError error = graph::WriteWholeFile(p_.run.host.Files(), name, *pic);
  if (error != host::DosError::kNone) {
    ReportWriteError(error, name);
    return;
  }
  // Reached only once the PIC file has been written, so a failed PIC never leaves a new PNG beside
  // it.
  if (!p_.run.png_beside_pic) return;
  const std::string png_name = graph::WithExtension(name, ".PNG");
  if (std::optional<std::vector<uint8_t>> png = graph::PngBytes(settings_, cells_)) {
    ReportWriteError(graph::WriteWholeFile(p_.run.host.Files(), png_name, *png), png_name);
  }
}

}  // namespace sheetrun::app
