#pragma once
// The one orderly way out of the program. EndProgram puts the screen back for the user (normal
// colour, the screen cleared when the program had drawn its own, the cursor shown at the top
// left), removes the Ctrl+Break handler, closes every file still open and runs the exit actions
// registered during start-up and loading, last registered first (back to the start directory,
// the swap files removed). Then it throws ProgramEnd, which unwinds to main: every destructor on
// the way runs, and main returns the exit code.
#include <functional>
#include <string>
#include <vector>

#include "screen/Video.h"
#include "screen/VideoServices.h"
#include "start/FileOpen.h"

namespace sheetrun::start {

// Not a std::exception: nothing that catches those may stop the end of the program.
struct ProgramEnd {
  int exit_code = 0;
};

// The exit code of a run that could not start or go on (a program file that is missing or not
// what it says, a store that failed, an internal error).
inline constexpr int kFailed = 1;

class EndProgram {
 public:
  EndProgram(screen::Video& video, screen::VideoServices& services, FileOpener& opener)
      : video_(video), services_(services), opener_(opener) {}

  // Set once the program has drawn its own screen (the data file was loaded, or the data-file
  // prompt was answered empty): the end then clears the screen.
  bool screen_drawn = false;

  // Runs at the end before anything is put back: the screen as the user last saw it.
  void SetBeforeEnd(std::function<void()> action) { before_end_ = std::move(action); }
  // Closes files that were not opened through the open kinds (the program file): run with the
  // closing of every open file.
  void AddFileCloser(std::function<void()> closer) { file_closers_.push_back(std::move(closer)); }
  // An action for the end, after the files are closed.
  void AddExitAction(std::function<void()> action) { exit_actions_.push_back(std::move(action)); }

  // The exit code is 0 for an end the user chose (Quit, the scripted keys running out, an empty
  // answer to the data-file prompt) and kFailed when the program could not go on.
  [[noreturn]] void End(int exit_code = 0);
  bool Ending() const { return ending_; }

 private:
  screen::Video& video_;
  screen::VideoServices& services_;
  FileOpener& opener_;
  std::function<void()> before_end_;
  std::vector<std::function<void()>> file_closers_;
  std::vector<std::function<void()>> exit_actions_;
  bool ending_ = false;
  int exit_code_ = 0;
};

}  // namespace sheetrun::start
