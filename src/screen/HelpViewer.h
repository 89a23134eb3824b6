#pragma once
// ShowHelp: the application's help pages in a framed box over the screen (columns 5 to 70, rows 3
// to 22, with a shadow), 18 lines of 64 characters. Lines with a link are bright, the selected one
// in the help pointer's colour; Enter follows its link, PgUp and PgDn turn the pages, Home, End,
// Up and Down move between the link lines, Esc or Ctrl+Break leave and put the screen back.
// While help is shown, keys come from the keyboard even under a running macro, Esc works even
// where a macro switched it off, and F1 does not open a second viewer.
//
// Page 1 stays loaded; one other page is held at a time, so turning back to it reads nothing.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cells/TextBuilder.h"
#include "screen/HelpFile.h"
#include "screen/KeyInput.h"
#include "screen/KeyInputHooks.h"
#include "screen/Video.h"
#include "screen/VideoServices.h"

namespace sheetrun::screen {

class HelpViewer : public HelpHook {
 public:
  static constexpr int kBoxLeft = 5, kBoxRight = 70, kBoxTop = 3, kBoxBottom = 22;
  static constexpr int kTextWidth = 64;

  struct Hooks {
    // F1: the page for the context (the help context or help table of the application, else the
    // menu on screen, 0 in READY); Ctrl+F1 passes its own.
    std::function<int(int menu_no)> topic;
    // A graph on the screen gives way to the text screen first.
    std::function<void()> leave_graph;
    // After help: the cell line again, and the whole screen when the box could not be saved.
    std::function<void()> redraw_cell_line;
    std::function<void()> redraw;
    // The help file turned out damaged and is closed: the message for it.
    std::function<void()> damaged;
  };

  HelpViewer(KeyInput& keys, Video& video, cells::TextBuilder& text, ErrorBell& bell,
             VideoServices& services)
      : keys_(keys), video_(video), text_(text), bell_(bell), services_(services) {}

  Hooks& GetHooks() { return hooks_; }

  // The application names a help file (F1 without one only beeps).
  void SetNamed(bool named) { named_ = named; }
  // The opened help file, with page 1 loaded; false (and none) when it does not hold together.
  bool Open(std::unique_ptr<host::DosFile> file);
  void Close();
  bool IsOpen() const { return file_.IsOpen(); }
  bool Shown() const { return shown_; }

  void OpenHelp(int menu_no) override { ShowHelp(hooks_.topic ? hooks_.topic(menu_no) : 0); }
  void OpenHelpAt(int context) override { ShowHelp(context); }
  void ShowHelp(int page);

 private:
  enum class Turn { kShown, kRefused, kDamaged };
  // Shows the page (loading it when it is not held); refused pages beep and leave what is shown.
  Turn GoTo(int page);
  const std::vector<HelpLine>* Held(int page) const;
  void DrawPage();
  void DrawLine(int index, uint8_t attribute);
  uint8_t LineAttribute(int index) const;
  void Select(int index);
  // The next link line from index in direction (1 or -1); -1 when none.
  int NextLink(int index, int direction) const;
  void Leave();

  KeyInput& keys_;
  Video& video_;
  cells::TextBuilder& text_;
  ErrorBell& bell_;
  VideoServices& services_;
  Hooks hooks_;

  HelpFile file_;
  bool named_ = false;
  std::vector<HelpLine> first_page_;
  std::vector<HelpLine> other_page_;
  int other_page_no_ = 0;

  bool shown_ = false;
  bool box_drawn_ = false;
  bool box_saved_ = false;
  int page_ = 0;  // shown now, 0 before the first
  int selected_ = -1;
};

}  // namespace sheetrun::screen
