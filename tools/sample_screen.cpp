// Draws a sample screen, every printable glyph of the font in a grid beside lines, boxes,
// circles and arcs in the program's colours, and writes it as a PNG file, so that the font
// and the drawing can be judged by eye.
//
//   sample_screen OUT.png

#include <cstdio>
#include <string>

#include "console/console.h"
#include "console/presenter.h"
#include "console/screen_picture.h"
#include "console/writers.h"

namespace {

using morv::Console;

class SilentPresenter final : public morv::Presenter {
 public:
  morv::Key NextKey(const morv::Page&, morv::Wait) override {
    return morv::Key{morv::KeyCode::EndOfInput};
  }
  void Bell() override {}
};

char HexDigit(int value) { return "0123456789ABCDEF"[value]; }

// Codes 1 to 255 in 16 rows of 16, the high digit down the side and the low one across.
void DrawGlyphGrid(Console& console) {
  constexpr int kTopRow = 3, kLeftColumn = 5;
  console.SetColors(14);
  for (int low = 0; low < 16; ++low) {
    console.MoveCursor(kTopRow - 1, kLeftColumn + 2 * low);
    console.PutChar(static_cast<std::uint8_t>(HexDigit(low)));
  }
  for (int high = 0; high < 16; ++high) {
    console.SetColors(14);
    console.MoveCursor(kTopRow + high, 2);
    console.PutChar(static_cast<std::uint8_t>(HexDigit(high)));
    console.SetColors(high < 8 ? 8 : 1);
    for (int low = 0; low < 16; ++low) {
      const int code = high * 16 + low;
      if (code == 0) continue;
      console.MoveCursor(kTopRow + high, kLeftColumn + 2 * low);
      console.PutChar(static_cast<std::uint8_t>(code));
    }
  }
}

void WriteSampleText(Console& console) {
  console.SetColors(8);
  console.MoveCursor(1, 1);
  WriteText(console, "STABILITA' DEI PENDII - schermo di prova");
  console.MoveCursor(20, 2);
  WriteLine(console, "Coefficiente di sicurezza: 1.35   angolo d'attrito 30\xF8");
  console.SetColors(10);
  WriteText(console, " La verifica \x8A soddisfatta; c'\x85 acqua nel pendio.");
  console.SetColors(12);
  console.MoveCursor(22, 2);
  WriteText(console, "Valore non accettabile, premere Invio");
  console.SetColors(9);
  console.MoveCursor(23, 2);
  WriteText(console, "the quick brown fox jumps over the lazy dog 0123456789");
  console.SetColors(11);
  console.MoveCursor(24, 2);
  WriteText(console, "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG (=+-*/)");
  console.SetColors(14);
  console.MoveCursor(25, 2);
  WriteText(console, "Riga 25: \xC9\xCD\xCD\xCB\xCD\xCD\xBB \xDA\xC4\xC2\xC4\xBF \xB0\xB1\xB2\xDB");
}

// The slope and trial circle of the circular method's figure, and a few test shapes.
void DrawFigures(Console& console) {
  console.DrawBox(0.05f, -0.45f, 0.98f, 0.98f, 14);
  console.FillBox(0.1f, 0.9f, 0.3f, 0.8f, 12);
  console.DrawLine(-0.35f + 0.5f, 0.5f, 0.575f, 0, 8);  // the slope face
  console.DrawLine(0.1f, 0.5f, 0.15f, 0.5f, 8);         // the crest
  console.DrawLine(0.575f, 0, 0.95f, 0, 8);             // the toe
  console.DrawArc(0.5f, 0.7f, 0.42f, 12, 3.4f, 5.3f);   // the trial circle
  console.DrawCircle(0.575f, 0, 0.012f, 12);
  console.DrawCircle(0.75f, 0.55f, 0.15f, 9);
  console.DrawArc(0.75f, 0.55f, 0.1f, 11, 5.5f, 1.0f);      // through angle 0
  console.DrawArc(0.75f, 0.55f, 0.05f, 10, 0.0f, 3.1416f);  // the upper half
  for (int i = 0; i < 8; ++i) {
    const float x = 0.1f + 0.1f * static_cast<float>(i);
    console.DrawLine(x, -0.1f, x + 0.05f, -0.4f, 8 + i);
  }
  console.DrawBox(0.1f, -0.42f, 0.9f, -0.42f, 12);  // a box of no height
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
    return 2;
  }
  SilentPresenter presenter;
  Console console(presenter);
  console.InitScreen();
  console.SetWindow(-1, -1, 1, 1);
  console.SetColors(8, 7);
  DrawFigures(console);
  DrawGlyphGrid(console);
  WriteSampleText(console);
  if (!morv::WritePng(console.page(), argv[1])) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  std::fputs(morv::GridText(console.page()).c_str(), stdout);
  return 0;
}
