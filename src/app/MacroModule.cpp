/*
 * Ties the macro interpreter to the rest of a run. The constructor builds the interpreter from the
 * run's parts and gives it callbacks for choosing files and names, showing graphs and pointing at
 * ranges. Plug then works the other way and hands the interpreter to the key reader, the command
 * registry, the loading steps and the drill-down code. Loading a program resets the interpreter,
 * and the start-up macros run later through the plugged callback.
 */
#include "app/MacroModule.h"

#include "macro/MacroArguments.h"

namespace sheetrun::app {

namespace {

// The values are matched to the fields of MacroParts by position, so a change in the order there
// must be made here as well.
macro::MacroParts PartsOf(const MacroModuleParts& p) {
  SessionServices& s = p.run;
  return macro::MacroParts{p.store,
                           s.text,
                           p.addresses,
                           p.entry.names,
                           p.registry,
                           p.engine.Typed(),
                           p.engine.Recalc(),
                           p.entry.entry_store,
                           p.entry.input,
                           p.entry.drill,
                           s.keys,
                           s.video_services,
                           s.bell,
                           s.host.Sound(),
                           s.host.Time(),
                           s.video,
                           p.display,
                           p.display_cells,
                           p.prompts,
                           p.editor,
                           p.menus,
                           p.menu_source,
                           p.messages,
                           p.entry.mover,
                           p.command_menu,
                           s.opener,
                           s.host.Files(),
                           p.loaded.settings,
                           s.program_file,
                           s.build.runner_mode};
}

}  // namespace

// p_ holds references, and the callbacks hold `this`: the parts must outlive the module, and the
// module must stay where it was built.
MacroModule::MacroModule(const MacroModuleParts& parts) : p_(parts), interpreter_(PartsOf(parts)) {
  macro::MacroHooks& h = interpreter_.Hooks();
  h.choose_file = [this](int msg_no, std::string_view directory, std::string_view extension) {
    return p_.files.ChooseFileIn(msg_no, directory, extension);
  };
  h.choose_name = [this](int msg_no) {
    commands::NameChooser chooser(p_.entry.names, p_.entry.command_screen);
    std::optional<std::string> name = chooser.ChooseName(msg_no);
    p_.display.DrawControlPanel();
    return name;
  };
  h.show_graph = [this](const std::optional<std::string>& name, bool display) {
    return p_.graph.GraphOn(name, display);
  };
  h.remove_graph = [this] {
    if (p_.graph.GraphShown()) p_.graph.GraphOff();
  };
  h.point_range = [this](int msg_no) -> std::optional<cells::CellRange> {
    // The pointing leaves its answer in the store's current range, which is therefore read only
    // after it was accepted.
    if (!p_.entry.PointRange(msg_no)) return std::nullopt;
    return p_.store.CurrentRange();
  };
}

void MacroModule::Plug(RunPlugs& plugs) {
  p_.run.keys.SetMacroSide(interpreter_);
  plugs.registry.Register(commands::Command::kRunMacro,
                          [this](int) { return interpreter_.RunMacroCommand(); });
  plugs.ready.start_macro = [this](std::string_view name) { interpreter_.StartNamedMacro(name); };
  plugs.load.start_macros = [this] { StartStartupMacros(); };
  p_.entry.drill.SetMacroStart([this](int column, int row) { interpreter_.StartAt(column, row); });
  // The flag is or-ed in so that other pause reasons already set stay set.
  p_.entry.goto_input.SetPauseForUser(
      [this] { interpreter_.pause_flags |= macro::pause::kUserAnswers; });
  KeepReferences(plugs.references);
}

// Registers the cells the interpreter holds, so that insert and delete can adjust them. kept_ is
// declared after interpreter_ and so is destroyed first: the registrations go before the cells
// they refer to.
void MacroModule::KeepReferences(commands::StoredReferences& references) {
  macro::MacroStack& stack = interpreter_.Stack();
  for (macro::MacroFrame& frame : stack.Frames()) kept_.push_back(references.Add(frame.cell));
  for (macro::ForFrame& loop : stack.Loops()) {
    kept_.push_back(references.Add(loop.counter));
    kept_.push_back(references.Add(loop.body));
  }
  kept_.push_back(references.Add(interpreter_.on_error.branch));
  kept_.push_back(references.Add(interpreter_.on_error.message));
  kept_.push_back(references.Add(interpreter_.help_table));
}

void MacroModule::OnProgramLoaded(const start::LoadedProgram& loaded) {
  interpreter_.Reset();
  // Set after the reset, so the separator of the newly loaded program is the one that stands.
  interpreter_.separator =
      macro::ArgumentSeparatorOf(loaded.strings.Slot(program::StringSlots::kPunctuation));
}

void MacroModule::StartStartupMacros() {
  // A Ctrl+Break while loading, when breaks are allowed, keeps the start-up macros from running.
  screen::VideoServices& services = p_.run.video_services;
  // Brings break_flag up to date before it is tested.
  services.PollBreak();
  if (services.break_flag != 0 && services.break_flag != 2 && p_.run.keys.break_allowed != 0) {
    // The break is used up here, so it does not also stop what comes after. If breaks are not
    // allowed, the macros start and the flag is left alone.
    services.break_flag = 0;
    return;
  }
  interpreter_.StartStartupMacros();
}

}  // namespace sheetrun::app
