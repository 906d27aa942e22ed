#pragma once

#include <initializer_list>
#include <string_view>

#include "text/text_sink.h"

namespace morv {

class Console;

// The text writers, the same for the screen and the archive file. Texts are code page 437.
// WriteText, WriteLine and the plain number writers make the room check: a text longer than
// the room left on the line starts on the next line, unless the cursor is in column 1.
// Pictures make no such check.
void WriteText(TextSink& sink, std::string_view text);
void WriteLine(TextSink& sink, std::string_view text = {});
void WriteNumber(TextSink& sink, float value);
void WriteNumberLine(TextSink& sink, float value);
void WriteUsing(TextSink& sink, std::string_view picture, std::initializer_list<float> values);
void WriteUsingLine(TextSink& sink, std::string_view picture, std::initializer_list<float> values);
// A label of a figure: the text written from that cell of the screen, and the line ended.
void WriteLineAt(Console& console, int row, int column, std::string_view text);
// Blanks up to the column, ending the line first when the cursor is already beyond it.
void TabTo(TextSink& sink, int column);

}  // namespace morv
