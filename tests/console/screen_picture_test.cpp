// Pictures of the screen (the PNG file), code page 437 and Unicode, and the console's keys.

#include "console/screen_picture.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "console/writers.h"
#include "screen_fixture.h"
#include "system/failure.h"
#include "text/cp437.h"

#if __has_include(<png.h>)
#include <png.h>
#define MORV_TEST_READS_PNG 1
#endif

namespace morv::test {
namespace {

#ifdef MORV_TEST_READS_PNG

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;
  Rgb At(int x, int y) const { return pixels[y * width + x]; }
};

// Reads any PNG back as plain RGB, the way a viewer would show it.
RgbImage ReadPng(const std::string& path) {
  RgbImage image;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return image;
  png.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> bytes(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, bytes.data(), 0, nullptr)) return image;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  for (std::size_t i = 0; i + 2 < bytes.size(); i += 3) {
    image.pixels.push_back(Rgb{bytes[i], bytes[i + 1], bytes[i + 2]});
  }
  return image;
}

TEST_F(ScreenTest, PngShowsTheColoursThePageShowsNow) {
  console.SetColors(8, 7);
  console.FillBox(-1, 1, 0, 0, 6);      // brown from (0, 0) to (320, 174)
  console.DrawLine(-1, -1, 1, -1, 12);  // light red on the bottom row
  WriteText(console, "A");
  const auto path = std::filesystem::temp_directory_path() / "morv_screen_picture_test.png";
  if (!WritePng(console.page(), path.string())) GTEST_SKIP() << "built without libpng";

  const RgbImage image = ReadPng(path.string());
  std::filesystem::remove(path);
  ASSERT_EQ(image.width, kPageWidth);
  ASSERT_EQ(image.height, kPageHeight);
  EXPECT_EQ(image.At(100, 100), (Rgb{0xAA, 0x55, 0x00}));
  EXPECT_EQ(image.At(500, 100), (Rgb{0xAA, 0xAA, 0xAA}));  // colour 0 on background 7
  EXPECT_EQ(image.At(639, 349), (Rgb{0xFF, 0x55, 0x55}));
  for (int y = 0; y < kPageHeight; y += 7) {
    for (int x = 0; x < kPageWidth; x += 5) {
      ASSERT_EQ(image.At(x, y), console.page().Colour(PixelAt(x, y))) << x << ", " << y;
    }
  }
}

#endif

TEST(ScreenPictureTest, PngIntoAMissingFolderIsRefused) {
  Page page;
  EXPECT_FALSE(WritePng(page, "/nonexistent-folder/picture.png"));
}

TEST(Cp437Test, EveryCodeComesBackFromItsUnicodeCharacter) {
  for (int code = 0; code < 256; ++code) {
    const auto back = Cp437Of(UnicodeOf(static_cast<std::uint8_t>(code)));
    ASSERT_TRUE(back.has_value()) << code;
    EXPECT_EQ(*back, code);
  }
}

TEST(Cp437Test, CodesShowTheirCodePageCharacters) {
  const std::pair<int, char32_t> cases[] = {
      {'A', U'A'},      {1, U'\u263A'}, {10, U'\u25D9'}, {31, U'\u25BC'},  {127, U'\u2302'},
      {128, U'Ç'},      {133, U'à'},    {138, U'è'},     {158, U'\u20A7'}, {176, U'\u2591'},
      {196, U'\u2500'}, {225, U'ß'},    {227, U'π'},     {248, U'°'},      {255, U'\u00A0'},
  };
  for (auto [code, character] : cases) {
    EXPECT_EQ(UnicodeOf(static_cast<std::uint8_t>(code)), character) << code;
  }
}

TEST(Cp437Test, Utf8ConvertsBothWaysAndDropsWhatTheCodePageLacks) {
  EXPECT_EQ(Utf8FromCp437("perch\x8A \xF8 \xDB"), "perchè ° █");
  EXPECT_EQ(Cp437FromUtf8("perchè ° █"), "perch\x8A \xF8 \xDB");
  EXPECT_EQ(Cp437FromUtf8("a€b"), "ab");           // no euro sign in the code page
  EXPECT_EQ(Cp437FromUtf8("a\xC3 b\xFF"), "a b");  // broken sequences are dropped
  EXPECT_EQ(Cp437FromUtf8("\xC0\xAF"), "");        // an overlong '/'
  EXPECT_EQ(Cp437FromUtf8("a\tb"), "a\tb");        // controls pass as themselves
}

// A presenter whose break key is pressed once, before or after the key it hands out.
class BreakingPresenter final : public Presenter {
 public:
  explicit BreakingPresenter(int breakAtCall) : breakAtCall_(breakAtCall) {}
  Key NextKey(const Page&, Wait) override {
    ++keysHandedOut;
    return Key{KeyCode::Character, 'x'};
  }
  void Bell() override {}
  bool InterruptRequested() override { return ++calls_ == breakAtCall_; }
  int keysHandedOut = 0;

 private:
  int breakAtCall_;
  int calls_ = 0;
};

TEST(ConsoleKeysTest, BreakKeyPressedBeforeOrDuringTheWaitComesBackAsInterrupt) {
  for (int breakAtCall : {1, 2}) {
    BreakingPresenter presenter(breakAtCall);
    Console console(presenter);
    EXPECT_EQ(console.NextKey(Wait::NewEntry).code, KeyCode::Interrupt) << breakAtCall;
    EXPECT_EQ(console.NextKey(Wait::NewEntry).code, KeyCode::Character) << breakAtCall;
  }
}

TEST(ConsoleKeysTest, CheckInterruptEndsTheProgramOnlyAfterTheBreakKey) {
  BreakingPresenter presenter(2);
  Console console(presenter);
  EXPECT_NO_THROW(console.CheckInterrupt());
  try {
    console.CheckInterrupt();
    ADD_FAILURE() << "no interrupt";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.kind, EndKind::Interrupt);
  }
}

TEST_F(ScreenTest, BeepAsksThePresenterForTheBell) {
  console.Beep();
  console.Beep();
  EXPECT_EQ(presenter.bells, 2);
}

}  // namespace
}  // namespace morv::test
