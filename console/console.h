#pragma once

#include <cstdint>
#include <string_view>

#include "console/keys.h"
#include "console/page.h"
#include "text/text_sink.h"

namespace morv {

class Presenter;

// The screen as the program sees it: the page, the text cursor, the colours and the window
// of the drawing operations. It is also the screen's text sink, 80 columns wide.
class Console final : public TextSink {
 public:
  explicit Console(Presenter& presenter);

  // Graphics page set up: every pixel colour 0, background black, foreground 15,
  // cursor at row 1, column 1.
  void InitScreen();
  void SetWindow(float x1, float y1, float x2, float y2);
  // Every pixel to colour 0 and the cursor home; colours and window stay.
  void ClearScreen();
  void SetColors(int foreground);
  // The background is one of the 64 EGA colours.
  void SetColors(int foreground, int background);
  void MoveCursor(int row, int column);
  void MoveCursor(int row);
  void Beep();

  void DrawLine(float x1, float y1, float x2, float y2);
  void DrawLine(float x1, float y1, float x2, float y2, int colour);
  void DrawBox(float x1, float y1, float x2, float y2, int colour);
  void FillBox(float x1, float y1, float x2, float y2, int colour);
  void DrawCircle(float x, float y, float r, int colour);
  // From angle start to angle end, in radians, counter-clockwise as seen on the screen.
  void DrawArc(float x, float y, float r, int colour, float start, float end);

  // TextSink: characters at the cursor, the room of 80 columns, line end and scrolling.
  int Column() const override { return column_; }
  int Width() const override { return kColumns; }
  void PutChar(std::uint8_t character) override;
  void EndLine() override;

  int Row() const { return row_; }
  int Foreground() const { return IndexOf(foreground_); }
  const Page& page() const { return page_; }

  // Shows the page and waits for the next key. A break key pressed meanwhile comes back
  // as KeyCode::Interrupt.
  Key NextKey(Wait wait);
  // Between two steps: ends the program as the keyboard interrupt when the break key
  // has been pressed.
  void CheckInterrupt();
  // A message on row 25 of a copy of the page, shown at once, for a wait outside the
  // dialogue; the page itself stays as it was, and EndNotice shows it again.
  void ShowNotice(std::string_view text);
  void EndNotice();
  Presenter& presenter() { return presenter_; }

 private:
  Presenter& presenter_;
  Page page_;
  int row_ = 1;
  int column_ = 1;
  Colour foreground_ = Colour::White;
  float windowX1_ = 0, windowY1_ = 0, windowX2_ = 639, windowY2_ = 349;
};

}  // namespace morv
