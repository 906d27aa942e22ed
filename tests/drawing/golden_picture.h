#pragma once

// The drawings' tests: their pinned fonts, their pixels read back, and their golden pictures
// in tests/drawing/golden, compared by the tests' one golden helper (support/golden.h).

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/golden.h"

namespace morv::test {

// The fonts of the drawings pinned to the DejaVu files, whatever the machine has installed,
// before the first picture asks fontconfig for them.
class PinnedFonts : public ::testing::Environment {
 public:
  void SetUp() override { setenv("FONTCONFIG_FILE", MORV_TEST_FONTCONFIG, 1); }
};

inline bool HaveDejaVu() {
  return std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf") &&
         std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf") &&
         std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
}

struct Pixels {
  int width = 0, height = 0;
  std::vector<std::uint32_t> argb;  // row by row
  std::uint32_t At(int x, int y) const { return argb[static_cast<std::size_t>(y) * width + x]; }
};

// The pixels of a PNG file; empty when it cannot be read.
inline Pixels ReadPng(const std::filesystem::path& path) {
  Pixels pixels;
  cairo_surface_t* loaded = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(loaded) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_t* image =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(loaded),
                                   cairo_image_surface_get_height(loaded));
    cairo_t* cr = cairo_create(image);
    cairo_set_source_surface(cr, loaded, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(image);
    pixels.width = cairo_image_surface_get_width(image);
    pixels.height = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    for (int y = 0; y < pixels.height; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
      pixels.argb.insert(pixels.argb.end(), row, row + pixels.width);
    }
    cairo_surface_destroy(image);
  }
  cairo_surface_destroy(loaded);
  return pixels;
}

// The drawing in a PNG file against tests/drawing/golden/NAME.png.
inline void ExpectMatchesGolden(const std::filesystem::path& actual, const std::string& name) {
  EXPECT_TRUE(MatchesGoldenPicture(actual, {"drawing", name + ".png"}));
}

}  // namespace morv::test
