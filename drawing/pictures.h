#pragma once

// The drawings themselves, as the drawing module offers them (drawing.h). The tests call them
// directly; the program reaches them through the module.

#include <iosfwd>
#include <string>

#include "drawing/drawing.h"

namespace morv {

bool WriteCircularDrawing(const CircularDrawing& drawing, const std::string& pathStem,
                          std::string& why);
bool WriteGeneralDrawing(const GeneralDrawing& drawing, const std::string& pathStem,
                         std::string& why);
bool WriteSearchMap(const SearchMapDrawing& map, const std::string& pngPath, std::string& why);
int PrintArchive(const PrintRequest& request, std::ostream& err);
bool WriteCrossSectionDrawing(const CrossSectionDrawing& drawing, const std::string& pathStem,
                              std::string& why);

}  // namespace morv
