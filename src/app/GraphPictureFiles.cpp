/*
 * Gives each picture handed to it a numbered name, encodes it as a PNG and stores it through a new
 * file that is committed only after all its bytes are written.
 */
#include "app/GraphPictureFiles.h"

#include <fcntl.h>

#include <cstring>

#include "host/PngImage.h"
#include "host/linux/NewFileBeside.h"

namespace sheetrun::app {

// Only a dot inside the last path part, and not at its start, begins an extension: "runs.d/graph"
// gives "runs.d/graph-2" and ".graph" gives ".graph-2".
std::string GraphPictureFiles::NameOf(int n) const {
  if (n <= 1) return path_;
  const size_t slash = path_.find_last_of('/');
  const size_t dot = path_.find_last_of('.');
  const bool has_extension =
      dot != std::string::npos && dot > 0 && (slash == std::string::npos || dot > slash + 1);
  const std::string suffix = "-" + std::to_string(n);
  if (!has_extension) return path_ + suffix;
  return path_.substr(0, dot) + suffix + path_.substr(dot);
}

bool GraphPictureFiles::Write(host::GraphMode mode, int width, int height,
                              std::span<const uint8_t> pixels) {
  // The number is used up before anything can fail, so a picture that fails leaves a gap and later
  // names still match the order shown.
  const std::string name = NameOf(++shown_);
  const auto colours = host::ModeColours(mode);
  const std::vector<uint8_t> png = host::EncodePalettePng(width, height, pixels, colours);
  if (png.empty()) {
    last_error_ = name + ": the picture could not be encoded";
    return false;
  }
  host::NewFileBeside file;
  int error = file.Create(name, O_WRONLY);
  if (error == 0) error = file.WriteAll(png.data(), png.size());
  if (error == 0) error = file.Commit();
  if (error != 0) {
    last_error_ = name + ": " + std::strerror(error);
    return false;
  }
  ++written_;
  return true;
}

}  // namespace sheetrun::app
