#pragma once
// The loaded program's settings and worksheet state handed to the parts that keep them as their
// own words: the display type and colours, the number formats and international settings, the
// worksheet windows and columns, and the start screen.
#include <array>
#include <string>

#include "cells/TextBuilder.h"
#include "screen/FormatSettings.h"
#include "screen/Video.h"
#include "screen/WorksheetDisplay.h"
#include "start/ProgramSection.h"
#include "start/SettingsBlock.h"
#include "start/StateImage.h"

namespace sheetrun::app {

// The display flags (unless the detected ones are kept), the colour table chosen by them and
// the colour switch, the screen width and the number of lines the display can show.
void ApplyDisplaySettings(const start::SettingsBlock& settings, bool keep_detected,
                          screen::Video& video);

// What number and cell formatting read.
screen::FormatSettings FormatSettingsOf(const start::SettingsBlock& settings,
                                        const start::StateImage& state,
                                        const start::StringSlots& strings);

// The window's global format words for the stored global format: a format byte of kind (bits
// 4-6: fixed, scientific, currency, percent, comma, and 7 for the special formats) and decimals
// or special number (bits 0-3), as the delivered state's 71h (general) has it.
screen::AttributeWords GlobalFormatWords(uint16_t format);

// The columns and windows as stored: the column widths and hidden columns of the first window,
// the global width and format, the pointer at the first cell.
void ApplyWindowState(const start::StateImage& state, int last_column,
                      screen::WorksheetDisplay& display);

// The start screen: cleared, each of the first 24 lines in its colour slot ("{n}" at its start,
// else slot 0) laid out as the panel texts are, and the run time's notice line (message 5) last.
void ShowStartScreen(const std::array<std::string, start::kStartScreenLines>& lines,
                     screen::Video& video, cells::TextBuilder& text,
                     screen::PanelTextLayout& layout);

// Message 123 at the stored place in colour slot 18.
void ShowLoadingMessage(int column, int row, screen::Video& video, cells::TextBuilder& text);

}  // namespace sheetrun::app
