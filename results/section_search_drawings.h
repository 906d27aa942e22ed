#pragma once

// The data of the pictures of the search on a cross-section, for the drawing module: the
// section with the lowest surfaces of each kind, and the map of k over the circles' centres.

#include <optional>

#include "analysis/section_search.h"
#include "drawing/drawing_data.h"

namespace morv {

SectionSearchDrawing SearchSectionDrawing(const SectionSearchCase& found,
                                          const SectionSearchOutcome& outcome);
// Nothing when no circle was searched or none was admissible.
std::optional<SectionSearchMapDrawing> SearchSectionMap(const SectionSearchCase& found,
                                                        const SectionSearchOutcome& outcome);

}  // namespace morv
