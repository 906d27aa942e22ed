#pragma once

// Pictures compared pixel by pixel with a checked reference in tests/drawing/golden. A
// missing reference is written and the test fails, so that it is looked at before it is
// committed; a mismatch writes NAME-ACTUAL.png beside the reference.

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace morv::test {

inline const std::filesystem::path kGoldenPictures =
    std::filesystem::path(MORV_SOURCE_DIR) / "tests/drawing/golden";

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

inline int DifferingPixels(const Pixels& a, const Pixels& b) {
  if (a.width != b.width || a.height != b.height) return -1;
  int count = 0;
  for (std::size_t index = 0; index < a.argb.size(); ++index)
    count += a.argb[index] != b.argb[index];
  return count;
}

inline void ExpectMatchesGolden(const std::filesystem::path& actual, const std::string& name) {
  const std::filesystem::path golden = kGoldenPictures / (name + ".png");
  const std::filesystem::path mismatch = kGoldenPictures / (name + "-ACTUAL.png");
  if (!std::filesystem::exists(golden)) {
    std::filesystem::copy_file(actual, golden);
    ADD_FAILURE() << "no reference yet: wrote " << golden << "; look at it before committing";
    return;
  }
  const int differing = DifferingPixels(ReadPng(actual), ReadPng(golden));
  if (differing == 0) {
    std::filesystem::remove(mismatch);
    return;
  }
  std::filesystem::copy_file(actual, mismatch, std::filesystem::copy_options::overwrite_existing);
  ADD_FAILURE() << name << ": "
                << (differing < 0 ? "size differs" : std::to_string(differing) + " pixels differ")
                << "; wrote " << mismatch;
}

}  // namespace morv::test
