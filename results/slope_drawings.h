#pragma once

// The data of the search's pictures, for the drawing module: the map of the least k over the
// grid, and the critical circle with its slices beside the next lowest circles.

#include "case/slope_case.h"
#include "drawing/drawing_data.h"
#include "slope_search/critical_circle.h"

namespace morv {

SearchMapDrawing MapDrawing(const SearchCase& found, const SearchResult& result);
// The critical circle, the first of `lowest`, with the others drawn thin beside it.
CircularDrawing CriticalDrawing(const SearchCase& found, const std::vector<FoundCircle>& lowest);

}  // namespace morv
