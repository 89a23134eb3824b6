#pragma once
// What loading a program does to the screen: the display the settings ask for (right after they
// are read), the start screen and the loading message. The loader calls these through its hooks.
#include <array>
#include <string>
#include <string_view>

#include "cells/TextBuilder.h"
#include "program/ProgramSection.h"
#include "program/SettingsBlock.h"
#include "screen/Video.h"

namespace sheetrun::start {

// The stored display flags replace the detected ones unless all five are 0; the colour table is
// the monochrome one on a monochrome display, else the colour or black-and-white one as the
// black-and-white switch says; the screen rows are limited to 42 without VGA and to 24 without
// EGA or VGA.
void ApplyDisplaySettings(screen::Video& video, const program::SettingsBlock& settings,
                          bool keep_detected);

// A start-screen line's colour slot ("{n}" in front, slot 0 without) and the text after it.
struct StartScreenLine {
  int slot = 0;
  std::string_view text;
};
StartScreenLine ParseStartScreenLine(std::string_view line);

// Clears the screen and draws lines 1 to 24; line 25 shows `notice` (message 5) instead.
void ShowStartScreen(screen::Video& video, cells::TextBuilder& text,
                     const std::array<std::string, program::kStartScreenLines>& lines,
                     std::string_view notice);

// Message 123 at the place the settings give, in colour slot 18.
void ShowLoadingMessage(screen::Video& video, cells::TextBuilder& text, int column, int row,
                        std::string_view message);

}  // namespace sheetrun::start
