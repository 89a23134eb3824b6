/*
 * Lends the terminal to a child command and then restores the worksheet screen. Run decides
 * whether the text means the interactive interpreter, StepAside readies the screen, the host shell
 * runs the child and ComeBack undoes the changes. A child that could not start is reported only
 * after that, so the redraw does not wipe the message.
 */
#include "start/SystemShell.h"

#include <cctype>

namespace sheetrun::start {

namespace {

constexpr uint8_t kPlainAttribute = 0x07;

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

}  // namespace

void SystemShell::Run(std::string_view text) {
  // "command.com" matches, but "COMMAND.COM /C DIR" differs in length and runs as a command line.
  const bool interactive = text.empty() || SameIgnoringCase(text, kInterpreterName);
  const std::string command = interactive ? std::string() : std::string(text);

  std::string notice;
  if (interactive) {
    p_.text.PushEmptyText();
    p_.text.AppendMessage(kReturnNoticeMsg);
    p_.text.AppendBytes(p_.app_name);
    notice.assign(p_.text.TopText());
    p_.text.Pop();
  }
  // Saved before StepAside overwrites this slot with 0x07; ComeBack needs the old value.
  const uint8_t normal_colour = p_.video.colours[screen::kNormalText];
  StepAside(interactive, notice);

  last_status_ = p_.shell.Run(command, notice);

  ComeBack(normal_colour);
  if (last_status_ == host::CommandShell::kCouldNotStart && messages_ != nullptr) {
    p_.text.PushEmptyText();
    p_.text.AppendMessage(kUnableToLoadMsg);
    p_.text.AppendCString(": ");
    p_.text.AppendBytes(interactive ? std::string_view(kInterpreterName) : text);
    messages_->ShowMessage();
  }
}

void SystemShell::StepAside(bool interactive, const std::string& notice) {
  screen::Video& video = p_.video;
  video.colours.Set(screen::kNormalText, kPlainAttribute);
  if (p_.end.screen_drawn) video.ClearScreen();
  video.ShowCursor();
  video.state.row = 1;
  video.state.column = 1;
  video.PlaceCursor();
  if (interactive) {
    // The notice stands where the interpreter's prompt will follow it.
    p_.text.PushText(notice);
    video.state.attribute = kPlainAttribute;
    video.PutText();
    video.state.row = 2;
    video.PlaceCursor();
  }
}

void SystemShell::ComeBack(uint8_t normal_colour) {
  screen::Video& video = p_.video;
  screen::VideoServices& services = p_.services;
  // A break typed while the child had the terminal was the child's.
  services.PollBreak();
  services.break_flag = 0;
  video.DetectDisplay();
  // The colour goes back before the redraw, so that the redraw finds the worksheet's own value in
  // the table.
  video.colours.Set(screen::kNormalText, normal_colour);
  video.HideCursor();
  if (redraw_) redraw_();
}

}  // namespace sheetrun::start
