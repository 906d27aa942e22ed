#include "console/console.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "console/colours.h"
#include "console/presenter.h"
#include "core/real.h"
#include "system/failure.h"

namespace morv {

namespace {

constexpr long double kFullTurn = 2 * std::numbers::pi_v<long double>;
// The largest angle a caller can pass: 2 pi rounded to single precision lies a little above
// 2 pi itself and must still count as a full turn.
constexpr float kLargestAngle = static_cast<float>(kFullTurn);

// A colour index of the drawing operations and of the text. Anything else is a call the
// display could not carry out.
Colour CheckedColour(int colour) {
  if (colour < 0 || colour >= kColourCount) Fail(message::kIllegalCall);
  return static_cast<Colour>(colour);
}

void CheckAngle(float angle) {
  if (!(angle >= 0 && angle <= kLargestAngle)) Fail(message::kIllegalCall);
}

// Column 1 of the next row. Only rows 1 to 24 scroll: row 25 is reached by moving the
// cursor there, never by a line end, and a line end on it lands on row 24 again.
void NextRow(Page& page, int& row, int& column) {
  column = 1;
  if (row >= kLastScrollingRow) {
    page.ScrollUp();
    row = kLastScrollingRow;
  } else {
    ++row;
  }
}

// The window of the drawing operations: the coordinates of the page's left, bottom, right
// and top edges.
struct Window {
  float x1, y1, x2, y2;
};

// The pixel a window point falls on: the nearest whole pixel, halves to the even one. rint
// rounds so in the default rounding mode, and costs far less than nearbyint because it need
// not keep the inexact flag clear.
PixelPoint PixelOf(const Window& window, float x, float y) {
  const long double column =
      Divide((Ext(x) - window.x1) * (kPageWidth - 1), Ext(window.x2) - window.x1);
  const long double row =
      Divide((Ext(window.y2) - y) * (kPageHeight - 1), Ext(window.y2) - window.y1);
  return {std::rint(column), std::rint(row)};
}

// A radius is a length along x. The vertical semi-axis is shortened by 187/256 so that the
// curve looks round on a 4:3 display; it is kept unrounded, and only the curve's points are
// rounded to pixels.
void DrawCurve(Page& page, const Window& window, float x, float y, float r, int colour,
               long double start, long double span) {
  if (!(r >= 0)) Fail(message::kIllegalCall);
  const Colour ink = CheckedColour(colour);
  const long double rx = std::rint(Divide(Ext(r) * (kPageWidth - 1), Ext(window.x2) - window.x1));
  const long double ry = rx * 187 / 256;
  page.DrawEllipse(PixelOf(window, x, y), rx, ry, start, span, ink);
}

}  // namespace

Console::Console(Presenter& presenter) : presenter_(presenter) {}

void Console::InitScreen() {
  page_.Clear();
  page_.SetBackground(0);
  foreground_ = Colour::White;
  row_ = 1;
  column_ = 1;
  page_.Touch();
}

void Console::SetWindow(float x1, float y1, float x2, float y2) {
  // A window needs width and height; corners given the other way round are taken as meant.
  if (!(x1 < x2 || x2 < x1) || !(y1 < y2 || y2 < y1)) Fail(message::kIllegalCall);
  windowX1_ = std::fmin(x1, x2);
  windowX2_ = std::fmax(x1, x2);
  windowY1_ = std::fmin(y1, y2);
  windowY2_ = std::fmax(y1, y2);
}

void Console::ClearScreen() {
  page_.Clear();
  row_ = 1;
  column_ = 1;
}

void Console::SetColors(int foreground) { foreground_ = CheckedColour(foreground); }

void Console::SetColors(int foreground, int background) {
  if (background < 0 || background > 63) Fail(message::kIllegalCall);
  foreground_ = CheckedColour(foreground);
  page_.SetBackground(background);
  page_.Touch();
}

void Console::MoveCursor(int row, int column) {
  if (column < 1 || column > kColumns) Fail(message::kIllegalCall);
  MoveCursor(row);
  column_ = column;
}

void Console::MoveCursor(int row) {
  if (row < 1 || row > kRows) Fail(message::kIllegalCall);
  row_ = row;
}

void Console::Beep() { presenter_.Bell(); }

void Console::DrawLine(float x1, float y1, float x2, float y2) {
  DrawLine(x1, y1, x2, y2, IndexOf(foreground_));
}

void Console::DrawLine(float x1, float y1, float x2, float y2, int colour) {
  const Window window{windowX1_, windowY1_, windowX2_, windowY2_};
  page_.DrawLine(PixelOf(window, x1, y1), PixelOf(window, x2, y2), CheckedColour(colour));
}

void Console::DrawBox(float x1, float y1, float x2, float y2, int colour) {
  const Window window{windowX1_, windowY1_, windowX2_, windowY2_};
  page_.DrawOutline(PixelOf(window, x1, y1), PixelOf(window, x2, y2), CheckedColour(colour));
}

void Console::FillBox(float x1, float y1, float x2, float y2, int colour) {
  const Window window{windowX1_, windowY1_, windowX2_, windowY2_};
  page_.Fill(PixelOf(window, x1, y1), PixelOf(window, x2, y2), CheckedColour(colour));
}

void Console::DrawCircle(float x, float y, float r, int colour) {
  const Window window{windowX1_, windowY1_, windowX2_, windowY2_};
  DrawCurve(page_, window, x, y, r, colour, 0, kFullTurn);
}

void Console::DrawArc(float x, float y, float r, int colour, float start, float end) {
  CheckAngle(start);
  CheckAngle(end);
  // Counter-clockwise from start to end: an end below the start goes on through angle 0.
  long double span = Ext(end) - start;
  if (span < 0) span = span + kFullTurn;
  const Window window{windowX1_, windowY1_, windowX2_, windowY2_};
  DrawCurve(page_, window, x, y, r, colour, start, span);
}

void Console::PutChar(std::uint8_t character) {
  // The pending column after column 80: the character opens the next row first.
  if (column_ > kColumns) NextRow(page_, row_, column_);
  page_.PutGlyph(row_, column_, character, foreground_);
  ++column_;
}

void Console::EndLine() {
  NextRow(page_, row_, column_);
  page_.Touch();
}

Key Console::NextKey(Wait wait) {
  if (presenter_.InterruptRequested()) return Key{KeyCode::Interrupt};
  page_.SetCursor(row_, column_);
  Key key = presenter_.NextKey(page_, wait);
  // A break key pressed while the program waited wins over the key that ended the wait.
  if (presenter_.InterruptRequested()) return Key{KeyCode::Interrupt};
  return key;
}

void Console::CheckInterrupt() {
  if (presenter_.InterruptRequested()) RaiseInterrupt();
}

void Console::ShowNotice(std::string_view text) {
  Page shown = page_;
  const std::size_t columns = std::min<std::size_t>(text.size(), kColumns);
  for (std::size_t column = 1; column <= columns; ++column)
    shown.PutGlyph(kRows, static_cast<int>(column), static_cast<std::uint8_t>(text[column - 1]),
                   Colour::LightRed);
  presenter_.Display(shown);
}

void Console::EndNotice() { presenter_.Display(page_); }

}  // namespace morv
