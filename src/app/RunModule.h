#pragma once
// A part of one run (cell entry, files, worksheet settings, program loading; later macros,
// printing, graphs, data commands). It builds its own objects over the run's shared services,
// plugs its commands into the registry and its hooks into the READY loop, the command menu and
// program loading, and takes its own words from each program that is loaded. Adding a part is a
// new module in the run's list, never an edit of another part's wiring.
#include "commands/CommandRegistry.h"
#include "commands/StoredReferences.h"
#include "start/CommandDispatch.h"
#include "start/LoadedProgram.h"
#include "start/MainLoop.h"
#include "start/ProgramLoader.h"

namespace sheetrun::app {

// Where the parts of a run plug in.
struct RunPlugs {
  commands::CommandRegistry& registry;
  // Where a module registers the cell and range addresses it keeps, for insert and delete.
  commands::StoredReferences& references;
  start::ReadyHooks& ready;
  start::CommandMenuHooks& menu;
  start::LoadHooks& load;
};

class RunModule {
 public:
  virtual ~RunModule() = default;
  // Registers the module's commands and sets the hooks it answers.
  virtual void Plug(RunPlugs& plugs) = 0;
  // The loaded program's settings and state are in place: the module takes its words from them
  // and drops what an earlier program left.
  virtual void OnProgramLoaded(const start::LoadedProgram&) {}
  // The loaded program's windows and columns are laid out.
  virtual void OnWindowsLoaded(const start::LoadedProgram&) {}
  // File Retr is about to load another program: what this one left goes (reservations, modes).
  virtual void OnProgramReleased() {}
};

}  // namespace sheetrun::app
