#pragma once
// Where a graph is drawn: the screen's framebuffer, or a PIC file. The drawing code says what each
// element is (a line, a bar, a pie slice, a text of a kind) at canvas pixel positions; the screen
// canvas turns that into pixels and the PIC canvas into the records of the file.
#include <cstdint>
#include <string>
#include <string_view>

namespace sheetrun::graph {

// How many colours the canvas has: the two-colour screens (CGA 640 x 200, Hercules), the
// four-colour 320 x 200 screen, and the sixteen colours of EGA, VGA and the PIC file.
enum class ColourDepth { kTwo, kFour, kSixteen };

// How a bar's inside is filled in black and white: 45-degree lines of the range's colour.
struct Hatch {
  bool falling = false;  // upper left to lower right
  bool rising = false;   // lower left to upper right
  int spacing = 5;       // pixels between lines, across
};

struct BarShape {
  int left = 0, top = 0, right = 0, bottom = 0;  // inclusive pixels
  int colour = 15;                               // the range's colour
  int edge_colour = 15;                          // the sides'
  // The side lying on the 0 line (drawn in colour 15 whatever the others are): 0 none, 1 the
  // bottom side, -1 the top side.
  int zero_side = 0;
  bool solid = true;  // colour: a solid inside; black and white: the hatch
  Hatch hatch;
  bool outline = true;  // false: a one-pixel bar, a single vertical line in `colour`
};

struct SliceShape {
  double centre_x = 0, centre_y = 0;
  double radius_x = 0, radius_y = 0;
  double start_angle = 0, end_angle = 0;  // radians, counter-clockwise, y growing upwards
  int outline_colour = 15;
  int range_colour = 15;  // range A's (the PIC file's outline)
  // The inside: a solid colour, a fill pattern (1..7) in colour 15, or nothing (fill 0).
  int fill_colour = 0;
  int fill_pattern = 0;  // 0: solid fill_colour; 8: not filled
};

enum class TextRole {
  kFirstTitle,   // centred on character row 1
  kSecondTitle,  // centred on character row 3
  kVertical,     // upwards in a character column (the Y-axis title, the scale indicator)
  kPlaced,       // anything else, at the position the layout computed
};

struct TextItem {
  std::string text;
  TextRole role = TextRole::kPlaced;
  int x = 0, y = 0;  // the top left of the first character's cell (vertical: its bottom left)
  int colour = 15;
  int column = 0;  // kVertical: the character column (1 or 2)
  // Pixel width of the text laid across, or height laid upwards.
  int Extent() const { return static_cast<int>(text.size()) * 8; }
};

class GraphCanvas {
 public:
  virtual ~GraphCanvas() = default;
  virtual int LastX() const = 0;
  virtual int LastY() const = 0;
  virtual ColourDepth Depth() const { return ColourDepth::kSixteen; }
  virtual void Clear() = 0;
  virtual void Line(int x1, int y1, int x2, int y2, int colour) = 0;
  virtual void Bar(const BarShape& bar) = 0;
  virtual void Slice(const SliceShape& slice) = 0;
  virtual void Text(const TextItem& text) = 0;
};

}  // namespace sheetrun::graph
