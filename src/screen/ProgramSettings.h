#pragma once
// The loaded program's settings and worksheet state handed to the parts that keep them as their
// own words: the number formats and international settings, and the worksheet windows and
// columns.
#include <string>

#include "program/SettingsBlock.h"
#include "program/StateImage.h"
#include "screen/FormatSettings.h"
#include "screen/WorksheetDisplay.h"

namespace sheetrun::screen {

// What number and cell formatting read.
FormatSettings FormatSettingsOf(const program::SettingsBlock& settings,
                                const program::StateImage& state,
                                const program::StringSlots& strings);

// The window's global format words for the stored global format: a format byte of kind (bits
// 4-6: fixed, scientific, currency, percent, comma, and 7 for the special formats) and decimals
// or special number (bits 0-3), as the delivered state's 71h (general) has it.
AttributeWords GlobalFormatWords(uint16_t format);

// The columns and windows as stored: the column widths and hidden columns of the first window,
// the global width and format, the titles and the split of the stored windows (one window without
// titles when none is stored, or a stored one does not hold together), the pointer at the first
// cell below and right of the titles.
void ApplyWindowState(const program::StateImage& state, int last_column, WorksheetDisplay& display);

// What the worksheet state keeps of the windows (their titles, scrolling, widths and split) and
// of the columns (widths and hidden bits, the same for both windows), so that saved parameters
// carry them into the next run.
void StoreWindowState(const WindowSet& windows, program::StateImage& state);
void StoreColumnState(const WorksheetColumns& columns, program::StateImage& state);

}  // namespace sheetrun::screen
