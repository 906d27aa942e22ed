#pragma once

#include <cstdint>
#include <string_view>

namespace morv {

// A destination for lines of code page 437 text: the screen or the archive file.
// The writers (WriteText, WriteNumber, WriteUsing, TabTo ...) work on any sink; only the
// width of a line and what a line end does differ between the two.
class TextSink {
 public:
  virtual ~TextSink() = default;

  // The column the next character goes to, counted from 1. It is Width() + 1 when the
  // last character filled the line and the line end is still pending.
  virtual int Column() const = 0;
  // Characters that fit on one line: 80 on the screen, 255 in the archive file.
  virtual int Width() const = 0;
  // Writes one character at the cursor; a pending line end is taken first.
  virtual void PutChar(std::uint8_t character) = 0;
  // Writes the characters one after the other, as PutChar does each; a sink that can take
  // a whole text at once does so.
  virtual void PutText(std::string_view text) {
    for (char character : text) PutChar(static_cast<std::uint8_t>(character));
  }
  // Ends the line. At the pending column it moves to the next line only once.
  virtual void EndLine() = 0;
};

}  // namespace morv
