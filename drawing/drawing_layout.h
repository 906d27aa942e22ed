#pragma once

// The page of a drawing of an analysis: about 1600 pixels wide, the title and k above, the
// plot to scale below, its height following the slope's proportions within limits.

#include <cairo.h>

#include <string>
#include <vector>

#include "drawing/plot_frame.h"

namespace morv::draw {

inline constexpr int kPictureWidth = 1600;

struct PictureLayout {
  int width = kPictureWidth, height = 0;
  Extent world;
  PixelBox box;
};

// `footnoteLines` lines of footnote under the plot; the picture grows for each beyond the first.
PictureLayout LayoutFor(const Extent& world, std::size_t footnoteLines = 1);

// The job description, the caption under it, and k with its verdict on the right: green from
// 1.3 up, red below.
void DrawHeader(cairo_t* cr, const std::string& title, const std::string& caption, float k,
                bool kComputed);
void DrawFootnote(cairo_t* cr, const PictureLayout& layout, const std::string& text);
// The parts of a footnote, "; " between them, in as few lines as fit the picture's width.
std::vector<std::string> FootnoteLines(const std::vector<std::string>& parts);
// The lines of FootnoteLines, the last where DrawFootnote writes its one line.
void DrawFootnoteLines(cairo_t* cr, const PictureLayout& layout,
                       const std::vector<std::string>& lines);

}  // namespace morv::draw
