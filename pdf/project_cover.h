#pragma once

// What the two PDFs of the program share on the sheet: A4 with its margins, and the
// project's named fields on a cover.

#include <cairo.h>

#include <string>
#include <vector>

#include "drawing/cover_data.h"

namespace morv {

// A4 in points, with margins of 1.8 cm.
constexpr double kSheetWidth = 595.28, kSheetHeight = 841.89, kMargin = 51;
constexpr double kTextWidth = kSheetWidth - 2 * kMargin;

// The text, cut short with "..." where it would be wider than `width` in the current font.
std::string FittedText(cairo_t* cr, const std::string& text, double width);

// The text whole where it is no wider than `width` in the current font; otherwise cut after
// its last whole word that fits, with an ellipsis. A first word too wide alone is cut as
// FittedText cuts it.
std::string CutAtWord(cairo_t* cr, const std::string& text, double width);

// The words of a text in lines no wider than `width` in the current font. A word wider than
// the line stands alone on its own.
std::vector<std::string> WrappedText(cairo_t* cr, const std::string& text, double width);

// The place, client, designer and date of the project that are given, one below the other
// from `y` down, each name left of the sheet's middle and its value right of it, wrapped onto
// more lines where it is wider than `valueWidth`: a designer's name and registration, or a
// client's, is never cut short. Returns the height below the last line.
double DrawProjectFields(cairo_t* cr, const ProjectCover& project, double y, double valueWidth);

}  // namespace morv
