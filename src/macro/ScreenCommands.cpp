// The screen: frozen windows and panel, the frame, the application's own panel, indicator, border
// and status texts, and graphs.
#include <cmath>

#include "macro/CommandRoutines.h"
#include "macro/MacroInterpreter.h"
#include "screen/ScreenWrite.h"
#include "screen/StatusLine.h"

namespace sheetrun::macro::routines {

namespace {

constexpr int kMaxIndicator = 80;

// A text as written for the panel, cut to the screen's width.
std::string ScreenText(CommandContext& c, std::string_view text) {
  const int width = c.run.Parts().video.screen_width;
  // A negative width cast to size_t would become huge and cut nothing, so a width of zero or less
  // gives an empty text instead.
  return std::string(text.substr(0, static_cast<size_t>(width > 0 ? width : 0)));
}

// n of {SETTITLE} and {SETBORDER}, checked while it is a double.
bool LineNumber(double n, int lowest, int highest, int& out) {
  // Written as a negated test so that NaN fails too. Fractions are cut off after the check: with 1
  // to 3 allowed, 3.7 gives 3, while 0.9 and 4 are refused.
  if (!(n >= lowest && n < highest + 1)) return false;
  out = static_cast<int>(n);
  return true;
}

// Shows the message with the command's name after it, and returns kDone, not kGoOn. GraphOn and
// GraphOff come here when their hook is not set.
CommandResult Unsupported(CommandContext& c, MacroCommand command) {
  std::string text = c.run.Parts().prompts.MessageText(MacroInterpreter::kMsgUnsupported);
  text += NameOfCommand(command);
  c.run.ShowMessageText(text);
  return CommandResult::kDone;
}

}  // namespace

CommandResult WindowsOff(CommandContext& c) {
  // Only the flag changes here; what is on the screen stays until WindowsOn clears the flag and
  // redraws.
  c.run.Parts().display.window_frozen = -1;
  return CommandResult::kGoOn;
}

CommandResult WindowsOn(CommandContext& c) {
  screen::WorksheetDisplay& display = c.run.Parts().display;
  display.window_frozen = 0;
  display.RedrawScreen();
  return CommandResult::kGoOn;
}

CommandResult PanelOff(CommandContext& c) {
  MacroParts& p = c.run.Parts();
  if (c.Count() == 1) {
    std::string word = c.Arg(0).text;
    for (char& ch : word) ch = ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
    // Any other word fails before anything is blanked or frozen.
    if (word != "CLEAR") return CommandResult::kFail;
    // Blanks the three panel lines only while the panel is not frozen yet, and before the flag is
    // set below. With a panel already frozen, CLEAR changes nothing on the screen.
    if (p.video.panel_frozen == 0) {
      for (int line = 1; line <= 3; ++line) {
        screen::WriteBlanks(p.video, p.builder, line, 1, p.video.colours[screen::kNormalText],
                            p.display.layout.panel_right);
      }
    }
  }
  p.video.panel_frozen = -1;
  return CommandResult::kGoOn;
}

CommandResult PanelOn(CommandContext& c) {
  MacroParts& p = c.run.Parts();
  // The flag is cleared first, then the panel and the status line are drawn, as both may be out of
  // date after the freeze.
  p.video.panel_frozen = 0;
  p.display.DrawControlPanel();
  p.display.DrawStatusLine();
  return CommandResult::kGoOn;
}

CommandResult BordersOff(CommandContext& c) {
  screen::WorksheetDisplay& display = c.run.Parts().display;
  display.switches.no_border = -1;
  display.RedrawScreen();
  return CommandResult::kGoOn;
}

CommandResult BordersOn(CommandContext& c) {
  screen::WorksheetDisplay& display = c.run.Parts().display;
  display.switches.no_border = 0;
  display.RedrawScreen();
  return CommandResult::kGoOn;
}

CommandResult Indicate(CommandContext& c) {
  MacroParts& p = c.run.Parts();
  // A graph on display is taken away first; the hook is optional and is tested before the call.
  if (c.run.Hooks().remove_graph) c.run.Hooks().remove_graph();
  std::string& indicator = p.display.panel_texts.indicator;
  if (c.Count() == 0) {
    indicator.clear();
  } else if (c.Arg(0).written == "\"\"") {
    // Two double quotes: the indicator drops them and shows nothing.
    indicator = "\"\"";
  } else {
    c.Read(0, 'T');
    indicator = c.Text(0).substr(0, kMaxIndicator);
  }
  // The mode itself does not change: the indicator is drawn again for the current mode so that the
  // new text takes effect.
  p.display.DrawModeIndicator(p.display.ModeNo());
  return CommandResult::kGoOn;
}

CommandResult SetTitle(CommandContext& c) {
  int n = 0;
  if (!LineNumber(c.Number(0), 1, 3, n)) return CommandResult::kFail;
  MacroParts& p = c.run.Parts();
  p.display.panel_texts.line[static_cast<size_t>(n - 1)] =
      c.Count() == 2 ? ScreenText(c, c.Arg(1).written) : std::string();
  p.display.DrawControlPanel();
  return CommandResult::kGoOn;
}

CommandResult SetBorder(CommandContext& c) {
  int n = 0;
  if (!LineNumber(c.Number(0), 0, 2, n)) return CommandResult::kFail;
  MacroParts& p = c.run.Parts();
  // 0 means the current window: with current_window at 2 it becomes 2 and sets border[1], with any
  // other value it becomes 1 and sets border[0].
  if (n == 0) n = p.display.windows.current_window == 2 ? 2 : 1;
  p.display.panel_texts.border[static_cast<size_t>(n - 1)] =
      c.Count() == 2 ? ScreenText(c, c.Arg(1).written) : std::string();
  p.display.RedrawScreen();
  return CommandResult::kGoOn;
}

CommandResult SetBotLine(CommandContext& c) {
  MacroParts& p = c.run.Parts();
  // Takes the command's whole text rather than a single argument, cut to the screen's width.
  p.display.panel_texts.status = ScreenText(c, c.whole_text);
  p.display.DrawStatusLine();
  return CommandResult::kGoOn;
}

CommandResult GraphOn(CommandContext& c) {
  MacroParts& p = c.run.Parts();
  if (!c.run.Hooks().show_graph) return Unsupported(c, MacroCommand::kGraphOn);
  // While a menu is showing no graph is put up: the user hears a beep and the macro carries on.
  if (p.display.ModeNo() == screen::kMenuMode) {
    p.bell.ErrorBeep();
    return CommandResult::kGoOn;
  }
  std::optional<std::string> name;
  // An empty first argument counts as none, so the hook receives no name rather than an empty one.
  if (c.Count() >= 1 && !c.Arg(0).text.empty()) name = c.Arg(0).text;
  bool display = true;
  if (c.Count() == 2) {
    std::string word = c.Arg(1).text;
    for (char& ch : word) ch = ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
    // Case does not matter, and every word but NODISPLAY leaves the display on.
    display = word != "NODISPLAY";
  }
  return c.run.Hooks().show_graph(name, display) ? CommandResult::kGoOn : CommandResult::kFail;
}

CommandResult GraphOff(CommandContext& c) {
  if (!c.run.Hooks().remove_graph) return Unsupported(c, MacroCommand::kGraphOff);
  c.run.Hooks().remove_graph();
  return CommandResult::kGoOn;
}

}  // namespace sheetrun::macro::routines
