#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "text/entry_parsing.h"

namespace morv {

class Console;

// Reads one line after the prompt, with echo in the foreground colour, and returns it as a
// number; an invalid entry is refused with "Ricominciare da capo" and asked again. An empty
// entry gives 0.
float ReadNumber(Console& console, std::string_view prompt);
// The same for a text: leading blanks and trailing blanks removed, a comma refused unless
// the text stands in double quotes.
std::string ReadText(Console& console, std::string_view prompt);

// A value the program cannot use: its message in the colour given as the prompt of a text
// entry, which waits for Enter (whatever is typed is dropped), then the colour the text
// goes on in.
void RefuseValue(Console& console, std::string_view message, int messageColour, int colourAfter);

// Only the one-letter answers "S" and "s" mean yes.
inline bool MeansYes(std::string_view answer) { return answer == "S" || answer == "s"; }

// A message in messageColour that needs no answer: the program waits for one key, which
// writes nothing (a line in the batch mode), then goes on at the start of the next row in
// colourAfter.
void WarnAndWait(Console& console, std::string_view message, int messageColour, int colourAfter);

}  // namespace morv
