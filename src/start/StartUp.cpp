/*
 * Carries a run from its entry to its end, leaving through the shared end object instead of
 * returning. Run seeds and calls Main; Main runs Init, then the main loop, and turns an
 * InternalError from either into a message and a failed end. Init records the start directory
 * before the command line is parsed and the program file opened.
 */
#include "start/StartUp.h"

#include "host/DosPath.h"
#include "program/InternalError.h"
#include "start/PathNames.h"

namespace sheetrun::start {

StartUp::StartUp(StartUpServices services, ProgramPaths& paths, screen::MessageSink& messages,
                 StartUpHooks hooks)
    : services_(services), paths_(paths), messages_(&messages), hooks_(std::move(hooks)) {}

// Time 01:02:03.04 gives ((1 * 60 + 2) * 60 + 3) * 100 + 4 = 372304.
uint32_t StartUp::SeedOfTime(const host::DateTime& now) {
  return static_cast<uint32_t>(((now.hour * 60 + now.minute) * 60 + now.second) * 100 +
                               now.hundredths);
}

void StartUp::Run(std::string_view command_tail) {
  const uint32_t seed = SeedOfTime(services_.clock.Now());
  if (hooks_.seed_random) hooks_.seed_random(seed);
  Main(command_tail);
}

void StartUp::Main(std::string_view command_tail) {
  const std::string tail(command_tail.substr(0, kCommandTailLimit));
  try {
    Init(tail);
    if (hooks_.main_loop) hooks_.main_loop();
  } catch (const program::InternalError& error) {
    // A layer found itself inconsistent: say where, and end in order.
    if (services_.end.Ending()) throw;
    // Whatever the failing layer left on the text stack is dropped, so the message is the only
    // text there.
    services_.text.Stack().SetTop(0);
    services_.text.PushText(error.what());
    messages_->ShowMessage();
    services_.end.End(kFailed);
  }
  services_.end.End();
}

void StartUp::Init(std::string_view command_tail) {
  services_.files.SetCriticalErrorHandler(&services_.critical_errors);
  services_.video_services.InstallBreakHandler();
  if (hooks_.detect_enhanced_keyboard) hooks_.detect_enhanced_keyboard();

  paths_.vm_path = services_.environment.Get("VMPATH").value_or("");
  // "C:\VM" becomes "C:\VM\", while an unset or empty VMPATH stays empty.
  if (!paths_.vm_path.empty() && paths_.vm_path.back() != '\\') paths_.vm_path += '\\';

  if (hooks_.size_memory) hooks_.size_memory(memory_budget);
  services_.video.DetectDisplay();
  services_.video.Flush();
  if (hooks_.prepare_formula_tables) hooks_.prepare_formula_tables();

  ReadStartDirectory();
  services_.command_line.ParseCommandLine(command_tail);
  if (hooks_.open_program_file && !hooks_.open_program_file()) services_.end.End(kFailed);
}

void StartUp::ReadStartDirectory() {
  std::optional<std::string> current = services_.paths.CurrentDirectory();
  // The call does not return, so current holds a value when it is dereferenced below.
  if (!current) ReportInternalError(kUnexpectedError, kSource, kStartDirectoryLine);
  paths_.start_directory = *current;
  // Going back there is the first exit action, so it runs last of all.
  services_.end.AddExitAction([this] {
    // A letter of 0 skips the drive change. The action captures this object's address, so the
    // object must still exist when exit actions run.
    const char letter = PathNames::DriveLetter(paths_.start_directory);
    if (letter != 0) services_.files.SetCurrentDrive(host::DosPath::DriveOfLetter(letter));
    services_.files.ChangeDirectory(paths_.start_directory);
  });
}

void StartUp::ReportInternalError(int err_no, std::string_view source, int line) {
  services_.text.PushEmptyText();
  services_.text.AppendErrorText(err_no);
  services_.text.AppendColonBlank();
  services_.text.AppendBytes(source);
  services_.text.AppendBlank();
  services_.text.AppendInteger(static_cast<int16_t>(line));
  messages_->ShowMessage();
  services_.end.End(kFailed);
}

}  // namespace sheetrun::start
