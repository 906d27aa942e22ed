#pragma once

// What every drawing shares: cairo's objects held by RAII, the font, colours, text placed by an
// anchor, and the writing of a picture's files whole or not at all.

#include <cairo.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "drawing/drawing_module.h"

namespace morv::draw {

struct SurfaceRelease {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextRelease {
  void operator()(cairo_t* context) const { cairo_destroy(context); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceRelease>;
using Context = std::unique_ptr<cairo_t, ContextRelease>;

struct Colour {
  double red = 0, green = 0, blue = 0, alpha = 1;
};
Colour FromHex(unsigned rgb, double alpha = 1);
void SetColour(cairo_t* cr, Colour colour);

namespace colours {
inline const Colour kInk = FromHex(0x202020);
inline const Colour kGrid = FromHex(0xdddddd);
inline const Colour kSoil = FromHex(0xf1e6cc);
inline const Colour kSlidingMass = FromHex(0xdcbf8a);
inline const Colour kColumn = FromHex(0x8c5a2b);
inline const Colour kCorrected = FromHex(0xe06a00);
inline const Colour kSlipSurface = FromHex(0xc0392b);
// The surfaces beside the critical one, lighter so that it stands out among them.
inline const Colour kSecondarySurface = FromHex(0xe9a58f);
// A combination's design surface, dashed, darker than the alternatives in grey.
inline const Colour kDesignSurface = FromHex(0x5b2c83);
inline const Colour kWater = FromHex(0x1f6fd0);
inline const Colour kWaterFill = FromHex(0x8fc1f2, 0.8);
inline const Colour kLoad = FromHex(0x7b2d8e);
inline const Colour kSupport = FromHex(0x2e7d32);
inline const Colour kStable = FromHex(0x1a9641);
inline const Colour kUnstable = FromHex(0xd7191c);
inline const Colour kNoValue = FromHex(0xbdbdbd);
}  // namespace colours

enum class FontWeight { Normal, Bold };
// DejaVu Sans, or DejaVu Sans Mono for the archive's text, found through fontconfig, without
// hinting: the glyphs then sit where the outlines put them, the same at every size.
void UseFont(cairo_t* cr, double size, FontWeight weight = FontWeight::Normal);
void UseMonospaceFont(cairo_t* cr, double size);

enum class Horizontal { Left, Centre, Right };
enum class Vertical { Baseline, Middle, Top, Bottom };
// Text with its anchor at (pixelX, pixelY), in the colour set before.
void TextAt(cairo_t* cr, double pixelX, double pixelY, std::string_view text,
            Horizontal horizontal = Horizontal::Left, Vertical vertical = Vertical::Baseline);
struct PixelRect {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool Overlaps(const PixelRect& other) const {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
};
// The white box a label would stand on, in the font set before, without drawing it.
PixelRect LabelBox(cairo_t* cr, double pixelX, double pixelY, std::string_view text,
                   Horizontal horizontal, Vertical vertical);
// The box of the line a text would take, from the font's ascent above its baseline to its
// descent below, as wide as the text advances: what a reader of the page takes for the word,
// and so the room two texts must not share.
PixelRect LineBox(cairo_t* cr, double pixelX, double pixelY, std::string_view text,
                  Horizontal horizontal, Vertical vertical);
// The least box holding both.
PixelRect Union(const PixelRect& first, const PixelRect& second);
// The same on a white box, readable over lines and fills; returns the box.
PixelRect LabelAt(cairo_t* cr, double pixelX, double pixelY, std::string_view text,
                  Horizontal horizontal, Vertical vertical, Colour colour);
double TextWidth(cairo_t* cr, std::string_view text);

// Where a text landed on the picture, in its pixels, and the part of the picture it may show
// in (the plot box for a label inside the plot, the whole picture otherwise).
struct TextBox {
  std::string text;
  double left = 0, top = 0, right = 0, bottom = 0;
  double clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
};

// While one lives, every text drawn on this thread is noted with its box, so that a test can
// see that no label is cut off or covers another without reading the pixels.
class TextBoxRecording {
 public:
  TextBoxRecording();
  ~TextBoxRecording();
  TextBoxRecording(const TextBoxRecording&) = delete;
  TextBoxRecording& operator=(const TextBoxRecording&) = delete;
  const std::vector<TextBox>& Boxes() const { return boxes_; }
  void Add(TextBox box) { boxes_.push_back(std::move(box)); }

 private:
  std::vector<TextBox> boxes_;
  TextBoxRecording* previous_;
};

void Line(cairo_t* cr, double x1, double y1, double x2, double y2);
void ArrowHead(cairo_t* cr, double tipX, double tipY, double directionX, double directionY,
               double length);

using Painter = std::function<void(cairo_t*)>;

// The picture's files, each written whole or not at all: pathStem.svg and pathStem.png, or
// pathStem.png alone. With ExistingOutput::Keep no file is replaced: the next free stem is
// taken and left in `files.pathStem`.
DrawingOutcome WriteSvgAndPng(DrawingFiles& files, int width, int height, const Painter& paint);
DrawingOutcome WritePngOnly(DrawingFiles& files, int width, int height, const Painter& paint);

// cairo's callback for a stream, writing to the OutputFile given as its closure.
cairo_status_t WriteToOutputFile(void* closure, const unsigned char* data, unsigned int length);

// A picture as it is drawn, kept in memory: its size and the boxes of its texts.
struct PictureTexts {
  int width = 0, height = 0;
  std::vector<TextBox> boxes;
};
PictureTexts TextsOf(int width, int height, const Painter& paint);

std::string CairoReason(cairo_status_t status);

}  // namespace morv::draw
