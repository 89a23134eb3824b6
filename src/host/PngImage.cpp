/*
 * Encodes palette-index pictures as PNG bytes in memory and decodes PNG bytes into RGB pixels with
 * libpng. Callbacks given to libpng replace its file access and find their buffer through the io
 * pointer. A libpng error jumps back to the setjmp of the running function, which frees the libpng
 * structs and reports failure as an empty vector or false.
 */
#include "host/PngImage.h"

#include <png.h>

#include <cstring>

namespace sheetrun::host {

std::array<Rgb, 16> ModeColours(GraphMode mode) {
  std::array<Rgb, 16> out{};
  switch (mode) {
    case GraphMode::kEga:
    case GraphMode::kVga:
      out = {{{0x00, 0x00, 0x00},
              {0x00, 0x00, 0xAA},
              {0x00, 0xAA, 0x00},
              {0x00, 0xAA, 0xAA},
              {0xAA, 0x00, 0x00},
              {0xAA, 0x00, 0xAA},
              {0xAA, 0x55, 0x00},
              {0xAA, 0xAA, 0xAA},
              {0x55, 0x55, 0x55},
              {0x55, 0x55, 0xFF},
              {0x55, 0xFF, 0x55},
              {0x55, 0xFF, 0xFF},
              {0xFF, 0x55, 0x55},
              {0xFF, 0x55, 0xFF},
              {0xFF, 0xFF, 0x55},
              {0xFF, 0xFF, 0xFF}}};
      break;
    case GraphMode::kCgaColour:
      out[1] = {0x55, 0xFF, 0xFF};
      out[2] = {0xFF, 0x55, 0xFF};
      out[3] = {0xFF, 0xFF, 0xFF};
      break;
    // Text and the two-colour modes: index 0 stays black from the zeroed array and any other index
    // shows white.
    default:
      for (size_t i = 1; i < out.size(); ++i) out[i] = {0xFF, 0xFF, 0xFF};
      break;
  }
  return out;
}

namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// A null callback would make libpng flush the io pointer as a FILE, but it is a vector here.
void NoFlush(png_structp) {}

struct ReadSource {
  std::span<const uint8_t> bytes;
  size_t at = 0;
};

void ReadBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* source = static_cast<ReadSource*>(png_get_io_ptr(png));
  // at never passes the size, so the subtraction cannot wrap: with 100 bytes and at 90, a request
  // for 11 fails. png_error does not return.
  if (length > source->bytes.size() - source->at) png_error(png, "short PNG");
  std::memcpy(data, source->bytes.data() + source->at, length);
  source->at += length;
}

}  // namespace

std::vector<uint8_t> EncodePalettePng(int width, int height, std::span<const uint8_t> pixels,
                                      std::span<const Rgb> colours) {
  std::vector<uint8_t> out;
  // A PNG palette holds 1 to 256 colours; surplus pixels are accepted and ignored.
  if (width <= 0 || height <= 0 ||
      pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height) || colours.empty() ||
      colours.size() > 256) {
    return out;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return out;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return out;
  }
  std::vector<png_color> palette(colours.size());
  for (size_t i = 0; i < colours.size(); ++i)
    palette[i] = {colours[i].r, colours[i].g, colours[i].b};
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    // Rows point into the caller's pixels: at width 640, row 2 starts at index 1280. The
    // const_cast only suits libpng's parameter type.
    rows[static_cast<size_t>(y)] =
        const_cast<png_bytep>(pixels.data()) + static_cast<size_t>(y) * static_cast<size_t>(width);
  }
  // Set after the vectors are built, so a jump from libpng skips none of their destructors; any
  // error below lands here.
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    // out may already hold part of a file, so an empty vector is returned instead.
    return {};
  }
  png_set_write_fn(png, &out, AppendBytes, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  png_set_rows(png, info, rows.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

bool DecodePng(std::span<const uint8_t> bytes, RgbImage& image) {
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  ReadSource source{bytes, 0};
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &source, ReadBytes);
  // Palette and low-depth grey become 8-bit samples, 16-bit samples are cut to 8 and alpha is
  // dropped, which leaves three channels for colour or one for grey.
  png_read_png(png, info, PNG_TRANSFORM_EXPAND | PNG_TRANSFORM_STRIP_16 | PNG_TRANSFORM_STRIP_ALPHA,
               nullptr);
  const int width = static_cast<int>(png_get_image_width(png, info));
  const int height = static_cast<int>(png_get_image_height(png, info));
  const int channels = png_get_channels(png, info);
  png_bytepp rows = png_get_rows(png, info);
  // image is written only from here on, so a failed decode leaves the caller's image as it was.
  image.width = width;
  image.height = height;
  image.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), Rgb{});
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const png_bytep p = rows[y] + x * channels;
      image.pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
          channels >= 3 ? Rgb{p[0], p[1], p[2]} : Rgb{p[0], p[0], p[0]};
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace sheetrun::host
