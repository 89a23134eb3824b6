#pragma once
// What start-up built and the worksheet side of a run uses: the host, the key reader, the screen
// services, the paths and the program file, the file opener and its errors.
#include <functional>

#include "cells/TextBuilder.h"
#include "cells/VirtualMemory.h"
#include "host/Host.h"
#include "program/BuildSettings.h"
#include "program/ErrorTextTable.h"
#include "screen/KeyInput.h"
#include "screen/KeyInputBell.h"
#include "screen/MessageSink.h"
#include "screen/Video.h"
#include "screen/VideoServices.h"
#include "start/CriticalErrors.h"
#include "start/EndProgram.h"
#include "start/FileErrorText.h"
#include "start/FileOpen.h"
#include "start/Paths.h"
#include "start/ProgramFileAccess.h"
#include "start/ProgramPaths.h"
#include "start/RandomGenerator.h"
#include "start/StartUp.h"

namespace sheetrun::app {

// What start-up built and the worksheet side uses.
struct SessionServices {
  host::Host& host;
  const program::BuildSettings& build;
  cells::TextBuilder& text;
  const program::ErrorTextTable& error_texts;
  screen::Video& video;
  screen::VideoServices& video_services;
  screen::KeyInput& keys;
  screen::SpeakerBell& bell;
  start::EndProgram& end;
  start::StartUp& start_up;
  start::Paths& path_services;
  start::ProgramPaths& paths;
  start::ProgramFileAccess& program_file;
  start::FileOpener& opener;
  start::FileErrors& file_errors;
  start::CriticalErrors& critical_errors;
  start::RandomGenerator& random;
  // Where messages go before the worksheet screen exists.
  screen::MessageSink& startup_messages;
  // Called once the worksheet screen is drawn: the start-up parts show their messages on the
  // panel from then on.
  std::function<void(screen::MessageSink& panel_messages)> use_panel_messages;
  cells::VmBudget memory_budget;
  // Graph Save writes a PNG of the graph beside each PIC file (--pic-png).
  bool png_beside_pic = false;
};

}  // namespace sheetrun::app
