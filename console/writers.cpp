#include "console/writers.h"

#include <algorithm>
#include <string>

#include "console/console.h"
#include "text/number_format.h"

namespace morv {
namespace {

// A text that does not fit in what is left of the line starts on the next one, so that a
// number or a word is never split across two rows; at column 1 it would not fit anywhere
// better, so it is written where it is.
void MakeRoom(TextSink& sink, std::size_t length) {
  const int room = sink.Width() + 1 - sink.Column();
  if (sink.Column() != 1 && length > static_cast<std::size_t>(std::max(room, 0))) sink.EndLine();
}

}  // namespace

void WriteText(TextSink& sink, std::string_view text) {
  MakeRoom(sink, text.size());
  sink.PutText(text);
}

void WriteLine(TextSink& sink, std::string_view text) {
  WriteText(sink, text);
  sink.EndLine();
}

void WriteNumber(TextSink& sink, float value) { WriteText(sink, FormatPlain(value)); }

void WriteNumberLine(TextSink& sink, float value) {
  WriteNumber(sink, value);
  sink.EndLine();
}

void WriteUsing(TextSink& sink, std::string_view picture, std::initializer_list<float> values) {
  sink.PutText(FormatPicture(picture, values));
}

void WriteUsingLine(TextSink& sink, std::string_view picture, std::initializer_list<float> values) {
  WriteUsing(sink, picture, values);
  sink.EndLine();
}

// A column beyond the line is taken as its last column, so the blanks always reach their
// column instead of wrapping around forever.
void TabTo(TextSink& sink, int column) {
  column = std::clamp(column, 1, sink.Width());
  if (sink.Column() > column) sink.EndLine();
  if (sink.Column() < column)
    sink.PutText(std::string(static_cast<std::size_t>(column - sink.Column()), ' '));
}

void WriteLineAt(Console& console, int row, int column, std::string_view text) {
  console.MoveCursor(row, column);
  WriteLine(console, text);
}

}  // namespace morv
