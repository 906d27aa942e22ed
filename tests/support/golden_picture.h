#pragma once

// Golden pictures: the page compared pixel for pixel, colour index for colour index, with an
// indexed PNG kept beside the test. A missing golden picture is written from the page and the
// test fails, so that every new picture is looked at before it is kept; a page that differs is
// written beside the golden one as NAME-ACTUAL.png.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/page.h"
#include "console/screen_picture.h"

#ifdef MORV_HAVE_PNG
#include <png.h>
#endif

namespace morv::test {

#ifdef MORV_HAVE_PNG

struct PngReading {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngReading() { png_destroy_read_struct(&png, &info, nullptr); }
};

struct ClosesFile {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// The colour index of every pixel of an indexed PNG of the page's size, row by row; nothing
// when the file is not such a picture.
inline std::optional<std::vector<std::uint8_t>> ReadIndexedPng(const std::filesystem::path& path) {
  std::unique_ptr<std::FILE, ClosesFile> file(std::fopen(path.c_str(), "rb"));
  if (!file) return std::nullopt;
  PngReading reading;
  reading.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!reading.png) return std::nullopt;
  reading.info = png_create_info_struct(reading.png);
  if (!reading.info || setjmp(png_jmpbuf(reading.png))) return std::nullopt;
  png_init_io(reading.png, file.get());
  png_read_info(reading.png, reading.info);
  if (png_get_color_type(reading.png, reading.info) != PNG_COLOR_TYPE_PALETTE ||
      png_get_image_width(reading.png, reading.info) != kPageWidth ||
      png_get_image_height(reading.png, reading.info) != kPageHeight ||
      png_get_interlace_type(reading.png, reading.info) != PNG_INTERLACE_NONE) {
    return std::nullopt;
  }
  // Fewer bits per pixel are spread to one byte each, so that a row holds one index a byte.
  if (png_get_bit_depth(reading.png, reading.info) < 8) png_set_packing(reading.png);
  png_read_update_info(reading.png, reading.info);
  std::vector<std::uint8_t> indices(static_cast<std::size_t>(kPageWidth) * kPageHeight);
  for (int y = 0; y < kPageHeight; ++y)
    png_read_row(reading.png, &indices[y * kPageWidth], nullptr);
  return indices;
}

inline ::testing::AssertionResult MatchesGoldenPicture(const Page& page,
                                                       const std::filesystem::path& golden) {
  if (!std::filesystem::exists(golden)) {
    WritePng(page, golden.string());
    return ::testing::AssertionFailure()
           << golden << " was missing and has been written from the page: look at it, then "
           << "keep it";
  }
  const auto expected = ReadIndexedPng(golden);
  if (!expected) {
    return ::testing::AssertionFailure() << golden << " is no indexed picture of the page";
  }
  int differing = 0;
  int firstX = -1, firstY = -1;
  for (int y = 0; y < kPageHeight; ++y) {
    for (int x = 0; x < kPageWidth; ++x) {
      if ((*expected)[y * kPageWidth + x] == page.Pixel(x, y)) continue;
      if (differing++ == 0) {
        firstX = x;
        firstY = y;
      }
    }
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  std::filesystem::path actual = golden;
  actual.replace_filename(golden.stem().string() + "-ACTUAL.png");
  WritePng(page, actual.string());
  return ::testing::AssertionFailure()
         << differing << " pixels differ from " << golden << ", the first at (" << firstX << ", "
         << firstY << "): golden " << int{(*expected)[firstY * kPageWidth + firstX]} << ", page "
         << int{page.Pixel(firstX, firstY)} << "; the page is in " << actual;
}

#define MORV_EXPECT_GOLDEN_PICTURE(page, golden) \
  EXPECT_TRUE(::morv::test::MatchesGoldenPicture(page, golden))

#else

#define MORV_EXPECT_GOLDEN_PICTURE(page, golden) \
  GTEST_SKIP() << "built without libpng: no golden pictures"

#endif

// The golden picture NAME of a test folder, e.g. GoldenPicture("circular", "figure").
inline std::filesystem::path GoldenPicture(const std::string& folder, const std::string& name) {
  return std::filesystem::path(MORV_SOURCE_DIR) / "tests" / folder / "golden" / (name + ".png");
}

}  // namespace morv::test
