/*
 * Picks a way to show pictures and turns RGBA pixels into the bytes that draw them, centred across
 * the terminal. EncodePicture works out a 4:3 area in cells, lets chafa render into it and then
 * adds the cursor moves: one for a kitty or sixel picture, one per row for block characters.
 * RemovePicture must be given the method the picture was drawn with.
 */
#include "host/linux/TerminalPicture.h"

#include <chafa.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace sheetrun::host {

namespace {

constexpr int kDefaultCellWidth = 10;
constexpr int kDefaultCellHeight = 20;
// The PC screen's shape, which every graph mode fills.
constexpr double kScreenAspect = 4.0 / 3.0;

}  // namespace

PictureMethod DetectPictureMethod() {
  ChafaTermDb* db = chafa_term_db_get_default();
  ChafaTermInfo* info = chafa_term_db_detect(db, environ);
  PictureMethod method = PictureMethod::kBlocks;
  // An unrecognised terminal may give no info, and blocks then stand.
  if (info != nullptr) {
    if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1)) {
      method = PictureMethod::kKitty;
    } else if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS)) {
      method = PictureMethod::kSixel;
    }
    chafa_term_info_unref(info);
  }
  // tmux and screen pass neither kind of picture through by default.
  const char* tmux = std::getenv("TMUX");
  if (tmux != nullptr && *tmux != '\0') method = PictureMethod::kBlocks;
  return method;
}

PictureMethod PictureMethodNamed(const std::string& name) {
  if (name == "kitty") return PictureMethod::kKitty;
  if (name == "sixel") return PictureMethod::kSixel;
  if (name == "blocks") return PictureMethod::kBlocks;
  return DetectPictureMethod();
}

std::string EncodePicture(std::span<const uint8_t> rgba, int width, int height,
                          PictureMethod method, const PictureArea& area) {
  // chafa reads width x height x 4 bytes from the buffer, so a shorter one is refused with an
  // empty string. The product is taken in size_t, where int could overflow.
  if (width <= 0 || height <= 0 ||
      rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4 ||
      area.columns <= 0 || area.rows <= 0) {
    return {};
  }
  const int cell_width = area.cell_width > 0 ? area.cell_width : kDefaultCellWidth;
  const int cell_height = area.cell_height > 0 ? area.cell_height : kDefaultCellHeight;
  // As many cells as keep the 4:3 shape inside the terminal.
  int columns = area.columns;
  // Tries the full width first, then the full height. For 80 x 25 cells of 10 x 20 pixels, 800
  // pixels across want 600 down, or 30 rows; that is too many, so 25 rows give 66 columns. The
  // lower limit of 1 keeps a tiny terminal from an empty canvas.
  int rows = std::max(1, static_cast<int>(columns * cell_width / kScreenAspect / cell_height));
  if (rows > area.rows) {
    rows = area.rows;
    columns = std::max(1, static_cast<int>(rows * cell_height * kScreenAspect / cell_width));
  }

  ChafaSymbolMap* symbols = chafa_symbol_map_new();
  chafa_symbol_map_add_by_tags(
      symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SPACE));
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, columns, rows);
  chafa_canvas_config_set_cell_geometry(config, cell_width, cell_height);
  chafa_canvas_config_set_symbol_map(config, symbols);
  switch (method) {
    case PictureMethod::kKitty:
      chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_KITTY);
      chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
      break;
    case PictureMethod::kSixel:
      chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SIXELS);
      chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
      break;
    case PictureMethod::kBlocks:
      chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SYMBOLS);
      // More than 256 colours means truecolor, 17 to 256 the indexed palette without its first 16
      // entries, and anything less the 16 basic colours.
      chafa_canvas_config_set_canvas_mode(config, area.colours > 256 ? CHAFA_CANVAS_MODE_TRUECOLOR
                                                  : area.colours > 16
                                                      ? CHAFA_CANVAS_MODE_INDEXED_240
                                                      : CHAFA_CANVAS_MODE_INDEXED_16);
      break;
  }
  ChafaCanvas* canvas = chafa_canvas_new(config);
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), width, height,
                               width * 4);
  // The fallback terminal knows every sequence: the method is already the terminal's own choice.
  ChafaTermInfo* info = chafa_term_db_get_fallback_info(chafa_term_db_get_default());
  GString* printed = chafa_canvas_print(canvas, info);
  // The text is copied by length before g_string_free, which with TRUE releases the characters
  // too.
  std::string body(printed->str, printed->len);
  g_string_free(printed, TRUE);
  chafa_term_info_unref(info);
  chafa_canvas_unref(canvas);
  chafa_canvas_config_unref(config);
  chafa_symbol_map_unref(symbols);

  // Terminal columns count from 1: 66 of 80 columns leave 7 on the left, so the picture starts at
  // column 8.
  const int left = std::max(0, (area.columns - columns) / 2) + 1;
  std::string out;
  if (method != PictureMethod::kBlocks) {
    out = "\x1b[1;" + std::to_string(left) + "H" + body;
    return out;
  }
  // Each row of characters is placed by itself: the terminal's own line ends are not to be
  // trusted under curses.
  size_t start = 0;
  // The last row may lack a line end; start then passes the size and the loop stops. The limit on
  // row keeps a closing line end from placing an extra, empty row.
  for (int row = 1; start <= body.size() && row <= rows; ++row) {
    size_t end = body.find('\n', start);
    if (end == std::string::npos) end = body.size();
    out += "\x1b[" + std::to_string(row) + ";" + std::to_string(left) + "H";
    out.append(body, start, end - start);
    start = end + 1;
  }
  // Text written later would otherwise take on the colours of the last block.
  out += "\x1b[0m";
  return out;
}

// An empty result means that nothing needs to be sent.
std::string RemovePicture(PictureMethod method) {
  if (method == PictureMethod::kKitty) return "\x1b_Ga=d\x1b\\";
  return {};
}

}  // namespace sheetrun::host
