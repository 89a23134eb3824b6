#pragma once
// --graph-out: every graph the run shows becomes a PNG of the screen's framebuffer in the colours
// of its mode. The first goes to the file named, the n-th beside it with "-n" before the
// extension (graph.png, graph-2.png, ...). Each is written whole beside its name and renamed into
// place, so a picture is never seen half written.
#include <cstdint>
#include <span>
#include <string>

#include "host/Graphics.h"

namespace sheetrun::app {

class GraphPictureFiles {
 public:
  explicit GraphPictureFiles(std::string path) : path_(std::move(path)) {}

  // Writes the next picture; false (with errno_) when it could not be written.
  bool Write(host::GraphMode mode, int width, int height, std::span<const uint8_t> pixels);
  int Written() const { return written_; }
  const std::string& LastError() const { return last_error_; }

  // The file of the n-th picture (from 1).
  std::string NameOf(int n) const;

 private:
  std::string path_;
  int shown_ = 0;
  int written_ = 0;
  std::string last_error_;
};

}  // namespace sheetrun::app
