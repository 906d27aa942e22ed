#include "console/screen_picture.h"

#include "system/output_file.h"
#include "text/cp437.h"

#ifdef MORV_HAVE_PNG
#include <png.h>
#include <zlib.h>
#endif

namespace morv {

std::string GridText(const Page& page) {
  std::string text;
  for (int row = 1; row <= kRows; ++row) {
    std::string line;
    for (int column = 1; column <= kColumns; ++column) {
      const Cell& cell = page.CellAt(row, column);
      // Code 0 draws as a blank cell, and a blank it is in the text.
      const std::uint8_t character = cell.written && cell.character != 0 ? cell.character : ' ';
      line += static_cast<char>(character);
    }
    line.erase(line.find_last_not_of(' ') + 1);
    text += Utf8FromCp437(line);
    text += '\n';
  }
  return text;
}

#ifdef MORV_HAVE_PNG

namespace {

void AppendToText(png_structp png, png_bytep data, png_size_t size) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}

void NothingToFlush(png_structp) {}

// The pixels are written as they are, colour indices under a palette of the 16 colours the
// page shows now, so the picture has exactly the screen's colours.
bool EncodeIndexedPng(const Page& page, std::string& bytes) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &bytes, AppendToText, NothingToFlush);
  // A screen is mostly long runs of one colour: run-length matching at the fastest level
  // writes it several times sooner than the thorough search, for about a quarter more bytes.
  png_set_compression_level(png, 1);
  png_set_compression_strategy(png, Z_RLE);
  png_set_IHDR(png, info, kPageWidth, kPageHeight, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  const std::array<Rgb, 16> colours = page.Palette();
  for (int index = 0; index < 16; ++index) {
    palette[index] = png_color{colours[index].red, colours[index].green, colours[index].blue};
  }
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  for (int y = 0; y < kPageHeight; ++y) {
    png_write_row(png, const_cast<png_bytep>(page.Pixels() + y * kPageWidth));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::string PngOf(const Page& page) {
  std::string bytes;
  if (!EncodeIndexedPng(page, bytes)) bytes.clear();
  return bytes;
}

#else

std::string PngOf(const Page& page) {
  (void)page;
  return {};
}

#endif

bool WritePng(const Page& page, const std::string& path, std::string& why) {
  const std::string bytes = PngOf(page);
  if (bytes.empty()) {
    why = path + ": programma costruito senza libpng";
    return false;
  }
  return WriteWholeFile(path, bytes, why);
}

bool WritePng(const Page& page, const std::string& path) {
  std::string why;
  return WritePng(page, path, why);
}

}  // namespace morv
