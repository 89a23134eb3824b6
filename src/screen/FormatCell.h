#pragma once
// One cell into the text of its column field: labels aligned by their prefix, numbers by their
// format words, dates and times, the special formats, ERR and NA, empty input fields, and the
// colour slot the field is drawn in. The cell arrives as its decoded attributes and its content,
// so that formatting needs no lookup of its own and allocates nothing.
#include <cstdint>
#include <string_view>

#include "cells/TextBuilder.h"
#include "screen/FormatNumber.h"
#include "screen/FormatSettings.h"

namespace sheetrun::screen {

// Three attribute words: an entry of the attribute table, or a window's global format.
struct AttributeWords {
  uint16_t flags = 0;
  uint16_t format_a = 0;
  uint16_t format_b = 0;
};

// A cell's flags and attribute words as the display reads them while it draws the cell.
struct DecodedAttributes {
  uint16_t cell_flags = 0;
  uint16_t attribute_flags = 0;
  uint16_t format_a = 0;
  uint16_t format_b = 0;
  bool unprotected = false;
  bool hidden = false;

  int Kind() const;
  int State() const;
  // Label prefix code 0..4 (codes beyond 4 read as 0): from the attribute flags, or for a cell
  // with inline attributes from those.
  int PrefixCode() const;
};

// Decodes a cell's flags with its attribute table entry (ignored for inline attributes) and its
// window's global format.
DecodedAttributes DecodeAttributes(uint16_t cell_flags, const AttributeWords& entry,
                                   const AttributeWords& window_global);

// What the cell holds: the value of its kind. Text is without its prefix character.
struct CellContent {
  bool exists = false;
  double number = 0;
  int32_t long_value = 0;
  std::string_view text;
};

// A value to format: a double, or a long integer cell's value.
struct NumericValue {
  bool is_long = false;
  double real = 0;
  int32_t integer = 0;
};

// The rendered field. A label at least as long as the field keeps its whole text (up to
// kCapacity characters, more than any screen row shows) so that it can flow to the right.
struct CellField {
  static constexpr int kCapacity = 256;
  char text[kCapacity];
  int length = 0;
  uint8_t colour_slot = 0;

  std::string_view View() const { return {text, static_cast<size_t>(length)}; }
};

class CellFormatter {
 public:
  explicit CellFormatter(const FormatSettings& settings)
      : settings_(settings), numbers_(settings) {}

  // Renders the cell into a field of `width` positions (1..kCapacity; larger widths are cut).
  void FormatCell(const DecodedAttributes& cell, const CellContent& content, int width,
                  CellField& out) const;

  // The same, appending the field to the current temporary string; returns its colour slot.
  uint8_t FormatCell(const DecodedAttributes& cell, const CellContent& content, int width,
                     cells::TextBuilder& text) const;

  // The value part of FormatCell: zero suppression, date and time, Yes/No, the bar, or the
  // number in its format, into exactly `width` characters.
  void FormatValue(const NumericValue& value, uint16_t format_a, uint16_t format_b, int width,
                   CellField& out) const;

  const NumberFormatter& Numbers() const { return numbers_; }

 private:
  void FormatLabel(int prefix_code, std::string_view text, int width, CellField& out) const;

  const FormatSettings& settings_;
  NumberFormatter numbers_;
};

}  // namespace sheetrun::screen
