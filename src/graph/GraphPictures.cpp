/*
 * Runs one prepare-then-draw sequence over two canvases: one records PIC bytes, the other fills a
 * pixel array that is then encoded as PNG. When Prepare refuses, the result is empty and nothing
 * is drawn. Getting the bytes onto the disk is a separate step that works on any byte vector.
 */
#include "graph/GraphPictures.h"

#include <string>

#include "graph/GraphDrawer.h"
#include "graph/PicCanvas.h"
#include "graph/PixelCanvas.h"
#include "host/PngImage.h"

namespace sheetrun::graph {

std::optional<std::vector<uint8_t>> PicBytes(const GraphSettings& settings, GraphCells& cells) {
  GraphDrawer drawer(settings, cells);
  if (!drawer.Prepare(PicWriter::kLastX, PicWriter::kLastY, ColourDepth::kSixteen)) {
    return std::nullopt;
  }
  PicWriter writer;
  writer.BeginPic();
  PicCanvas canvas(writer);
  drawer.Draw(canvas);
  // The bytes are taken after EndPic, so that they include whatever closes the picture.
  writer.EndPic();
  return writer.Bytes();
}

std::optional<std::vector<uint8_t>> PngBytes(const GraphSettings& settings, GraphCells& cells) {
  constexpr int kWidth = PicWriter::kLastX + 1, kHeight = PicWriter::kLastY + 1;
  GraphDrawer drawer(settings, cells);
  if (!drawer.Prepare(kWidth - 1, kHeight - 1, ColourDepth::kSixteen)) return std::nullopt;
  // One byte per pixel, all starting as colour 0, which is the background wherever Draw paints
  // nothing.
  std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight, 0);
  PixelCanvas canvas(pixels, kWidth, kHeight, ColourDepth::kSixteen);
  drawer.Draw(canvas);
  const auto colours = host::ModeColours(host::GraphMode::kEga);
  std::vector<uint8_t> png = host::EncodePalettePng(kWidth, kHeight, pixels, colours);
  if (png.empty()) return std::nullopt;
  return png;
}

host::DosError WriteWholeFile(host::DosFileSystem& files, std::string_view name,
                              const std::vector<uint8_t>& bytes) {
  host::OpenResult created = files.CreateReplacement(name, host::DosShare::kDenyWrite);
  if (!created.file) return created.error;
  size_t done = 0;
  while (done < bytes.size()) {
    // Pieces hold at most 65,536 bytes: 150,000 bytes are offered as 65,536, 65,536 and 18,928. A
    // short write just moves the start of the next piece.
    const size_t piece = std::min<size_t>(bytes.size() - done, 64 * 1024);
    const host::IoResult r =
        created.file->Write(std::span<const uint8_t>(bytes.data() + done, piece));
    if (r.error != host::DosError::kNone) return r.error;
    // A short count without an error is a full disk.
    if (r.count <= 0) return host::DosError::kDiskFull;
    done += static_cast<size_t>(r.count);
  }
  return created.file->Commit();
}

std::string WithExtension(std::string_view name, std::string_view extension) {
  const size_t slash = name.find_last_of("\\/:");
  const size_t dot = name.find_last_of('.');
  std::string out(name);
  // A dot before the last separator belongs to a directory: "A.B\SALES" keeps its dot and gains
  // the extension.
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
    out.resize(dot);
  }
  return out + std::string(extension);
}

}  // namespace sheetrun::graph
