#pragma once

// Golden files: what a test makes, compared with a checked reference kept in the source tree
// under tests/FOLDER/golden/NAME. One way for every kind of reference:
//   - bytes (archives, JSON, text), compared byte for byte;
//   - pages (the console's 640 x 350 colour indices, kept as an indexed PNG), index for index;
//   - pictures (PNG files a test has drawn), pixel for pixel in RGBA with zero tolerance: the
//     drawings' fonts are pinned by the tests' own fontconfig file, so cairo's text pixels are
//     the same on every machine and need no tolerance.
//
// A reference that differs writes what the test made as NAME-ACTUAL beside where the
// reference would be, but in the build tree (build-test/tests/FOLDER/golden/); a test that
// passes removes an old -ACTUAL file, there and beside the reference. A missing reference is
// written from what the test made and the test fails, so that every new reference is looked at
// before it is committed. MORV_UPDATE_GOLDEN=1 rewrites the references that differ and passes,
// except those kept with Regeneration::Never (the archives checked line by line): those still fail.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "console/page.h"
#include "console/screen_picture.h"
#include "support/files.h"

#ifdef MORV_HAVE_PNG
#include <png.h>

#include <cstdio>
#include <memory>
#endif

namespace morv::test {

// Whether a reference may be rewritten by MORV_UPDATE_GOLDEN=1.
enum class Regeneration { Allowed, Never };

// A reference by its test folder and file name: GoldenFile{"circular", "figure.png"}.
struct GoldenFile {
  std::string folder;
  std::string name;

  std::filesystem::path Reference() const {
    return std::filesystem::path(MORV_SOURCE_DIR) / "tests" / folder / "golden" / name;
  }
  // NAME-ACTUAL.EXT in the build tree, where a failed comparison leaves what the test made.
  std::filesystem::path Actual() const {
    const std::filesystem::path file(name);
    return std::filesystem::path(MORV_TEST_BINARY_DIR) / folder / "golden" /
           (file.stem().string() + "-ACTUAL" + file.extension().string());
  }
};

// The bytes of a reference, to build what a test expects from it.
inline std::string GoldenBytes(const GoldenFile& golden) { return ReadBytes(golden.Reference()); }

inline bool UpdatingGolden() {
  const char* update = std::getenv("MORV_UPDATE_GOLDEN");
  return update != nullptr && std::string(update) == "1";
}

namespace golden_detail {

// Writes what the test made to a path.
using WriteMade = std::function<void(const std::filesystem::path&)>;
// How the reference at a path differs from what the test made, or nothing when it does not.
using Difference = std::function<std::optional<std::string>(const std::filesystem::path&)>;

inline ::testing::AssertionResult Match(const GoldenFile& golden, const WriteMade& write,
                                        const Difference& difference, Regeneration regeneration) {
  namespace fs = std::filesystem;
  const fs::path reference = golden.Reference();
  const fs::path actual = golden.Actual();
  const bool mayWrite = regeneration == Regeneration::Allowed;
  if (!fs::exists(reference)) {
    if (!mayWrite) return ::testing::AssertionFailure() << reference << " is missing";
    write(reference);
    if (UpdatingGolden()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << reference << " was missing and has been written: look at it before committing";
  }
  const std::optional<std::string> differs = difference(reference);
  if (!differs) {
    fs::remove(actual);
    // Earlier tests left their -ACTUAL files beside the reference, in the source tree.
    fs::remove(reference.parent_path() / actual.filename());
    return ::testing::AssertionSuccess();
  }
  if (UpdatingGolden() && mayWrite) {
    write(reference);
    fs::remove(actual);
    return ::testing::AssertionSuccess();
  }
  fs::create_directories(actual.parent_path());
  write(actual);
  auto failure = ::testing::AssertionFailure()
                 << *differs << " from " << reference << "; what the test made is in " << actual;
  if (!mayWrite) failure << " (this reference is never regenerated: the program is at fault)";
  return failure;
}

// A character as it can be read in a message: printable ASCII as it is, others by code.
inline std::string Shown(const std::string& bytes, std::size_t from, std::size_t count) {
  std::ostringstream text;
  for (std::size_t at = from; at < bytes.size() && at < from + count; ++at) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte >= 0x20 && byte < 0x7f) {
      text << bytes[at];
    } else {
      text << "\\x"
           << "0123456789abcdef"[byte >> 4] << "0123456789abcdef"[byte & 15];
    }
  }
  return text.str();
}

inline std::optional<std::string> BytesDiffer(const std::string& expected,
                                              const std::string& made) {
  if (expected == made) return std::nullopt;
  std::size_t at = 0;
  while (at < expected.size() && at < made.size() && expected[at] == made[at]) ++at;
  const std::size_t lineStart = at == 0 ? 0 : expected.rfind('\n', at - 1) + 1;
  const std::size_t line = 1 + std::count(expected.begin(), expected.begin() + at, '\n');
  std::ostringstream text;
  text << "the bytes differ from byte " << at << " (line " << line << ": \""
       << Shown(expected, lineStart, at - lineStart + 20) << "\" expected, \""
       << Shown(made, lineStart, at - lineStart + 20) << "\" made; " << expected.size()
       << " bytes expected, " << made.size() << " made)";
  return text.str();
}

#ifdef MORV_HAVE_PNG

struct PngReading {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngReading() { png_destroy_read_struct(&png, &info, nullptr); }
};

struct ClosesFile {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// A decoded PNG: its size, and either its palette indices (Indices) or RGBA bytes.
struct Decoded {
  int width = 0, height = 0;
  std::vector<std::uint8_t> bytes;
};

enum class Samples { Indices, Rgba };

// The pixels of a PNG file, row by row; nothing when it is no such picture (an index picture
// is asked for and the file has no palette, or it is not a PNG at all).
inline std::optional<Decoded> ReadPng(const std::filesystem::path& path, Samples samples) {
  std::unique_ptr<std::FILE, ClosesFile> file(std::fopen(path.c_str(), "rb"));
  if (!file) return std::nullopt;
  PngReading reading;
  reading.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!reading.png) return std::nullopt;
  reading.info = png_create_info_struct(reading.png);
  if (!reading.info || setjmp(png_jmpbuf(reading.png))) return std::nullopt;
  png_init_io(reading.png, file.get());
  png_read_info(reading.png, reading.info);
  Decoded decoded;
  decoded.width = static_cast<int>(png_get_image_width(reading.png, reading.info));
  decoded.height = static_cast<int>(png_get_image_height(reading.png, reading.info));
  const bool palette = png_get_color_type(reading.png, reading.info) == PNG_COLOR_TYPE_PALETTE;
  if (samples == Samples::Indices) {
    if (!palette) return std::nullopt;
    // Fewer bits per pixel are spread to one byte each, so that a row holds one index a byte.
    png_set_packing(reading.png);
  } else {
    // Every kind of PNG to 8-bit red, green, blue and alpha, so that two encodings of the same
    // pixels compare equal.
    png_set_expand(reading.png);
    png_set_strip_16(reading.png);
    png_set_gray_to_rgb(reading.png);
    png_set_add_alpha(reading.png, 0xff, PNG_FILLER_AFTER);
  }
  const int passes = png_set_interlace_handling(reading.png);
  png_read_update_info(reading.png, reading.info);
  const std::size_t rowBytes = png_get_rowbytes(reading.png, reading.info);
  decoded.bytes.resize(rowBytes * decoded.height);
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < decoded.height; ++y)
      png_read_row(reading.png, &decoded.bytes[y * rowBytes], nullptr);
  }
  return decoded;
}

// How two pictures of the same kind differ: their sizes, or the pixels that differ and the
// first of them.
inline std::optional<std::string> PixelsDiffer(const Decoded& expected, const Decoded& made,
                                               int bytesPerPixel) {
  if (expected.width != made.width || expected.height != made.height) {
    return "the size " + std::to_string(made.width) + " x " + std::to_string(made.height) +
           " differs";
  }
  int differing = 0;
  std::size_t first = 0;
  for (std::size_t pixel = 0; pixel * bytesPerPixel < expected.bytes.size(); ++pixel) {
    bool same = true;
    for (int sample = 0; sample < bytesPerPixel; ++sample)
      same = same && expected.bytes[pixel * bytesPerPixel + sample] ==
                         made.bytes[pixel * bytesPerPixel + sample];
    if (!same && differing++ == 0) first = pixel;
  }
  if (differing == 0) return std::nullopt;
  const auto value = [&](const Decoded& picture) {
    std::string samples;
    for (int sample = 0; sample < bytesPerPixel; ++sample)
      samples +=
          (sample ? " " : "") + std::to_string(picture.bytes[first * bytesPerPixel + sample]);
    return samples;
  };
  return std::to_string(differing) + " pixels differ, the first at (" +
         std::to_string(first % expected.width) + ", " + std::to_string(first / expected.width) +
         "): " + value(expected) + " expected, " + value(made) + " made";
}

#endif

}  // namespace golden_detail

// Bytes compared byte for byte: an archive, a JSON output, a text.
inline ::testing::AssertionResult MatchesGolden(const std::string& made, const GoldenFile& golden,
                                                Regeneration regeneration = Regeneration::Allowed) {
  return golden_detail::Match(
      golden, [&](const std::filesystem::path& path) { WriteBytes(path, made); },
      [&](const std::filesystem::path& reference) {
        return golden_detail::BytesDiffer(ReadBytes(reference), made);
      },
      regeneration);
}

#ifdef MORV_HAVE_PNG

// The page's colour indices, compared index for index with an indexed PNG of the page.
inline ::testing::AssertionResult MatchesGoldenPage(const Page& page, const GoldenFile& golden) {
  return golden_detail::Match(
      golden, [&](const std::filesystem::path& path) { WritePng(page, path.string()); },
      [&](const std::filesystem::path& reference) -> std::optional<std::string> {
        const auto expected = golden_detail::ReadPng(reference, golden_detail::Samples::Indices);
        if (!expected) return "no indexed picture of the page";
        golden_detail::Decoded made{kPageWidth, kPageHeight, {}};
        made.bytes.assign(page.Pixels(), page.Pixels() + kPageWidth * kPageHeight);
        return golden_detail::PixelsDiffer(*expected, made, 1);
      },
      Regeneration::Allowed);
}

#define MORV_EXPECT_GOLDEN_PAGE(page, golden) \
  EXPECT_TRUE(::morv::test::MatchesGoldenPage(page, golden))

#else

#define MORV_EXPECT_GOLDEN_PAGE(page, golden) \
  GTEST_SKIP() << "built without libpng: no golden pages"

#endif

// A PNG file a test has drawn, compared pixel for pixel in RGBA however either is encoded
// (byte for byte where the tests are built without libpng).
inline ::testing::AssertionResult MatchesGoldenPicture(const std::filesystem::path& picture,
                                                       const GoldenFile& golden) {
  return golden_detail::Match(
      golden,
      [&](const std::filesystem::path& path) {
        std::filesystem::copy_file(picture, path,
                                   std::filesystem::copy_options::overwrite_existing);
      },
      [&](const std::filesystem::path& reference) -> std::optional<std::string> {
        if (ReadBytes(reference) == ReadBytes(picture)) return std::nullopt;
#ifdef MORV_HAVE_PNG
        const auto expected = golden_detail::ReadPng(reference, golden_detail::Samples::Rgba);
        const auto made = golden_detail::ReadPng(picture, golden_detail::Samples::Rgba);
        if (!expected) return "the reference is no PNG";
        if (!made) return std::string("what the test made is no PNG");
        return golden_detail::PixelsDiffer(*expected, *made, 4);
#else
        return std::string("the bytes differ");
#endif
      },
      Regeneration::Allowed);
}

}  // namespace morv::test
