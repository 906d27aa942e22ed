#pragma once

// The drawings themselves, as the drawing module offers them (drawing.h). The tests call them
// directly; the program reaches them through the module.

#include <iosfwd>
#include <string>

#include "drawing/drawing.h"

namespace morv {

DrawingOutcome DrawCircular(const CircularDrawing& drawing, DrawingFiles& files);
DrawingOutcome DrawGeneral(const GeneralDrawing& drawing, DrawingFiles& files);
DrawingOutcome DrawSearchMap(const SearchMapDrawing& map, DrawingFiles& files);

// The same, replacing the files at their names; true when they are written.
bool WriteCircularDrawing(const CircularDrawing& drawing, const std::string& pathStem,
                          std::string& why);
bool WriteGeneralDrawing(const GeneralDrawing& drawing, const std::string& pathStem,
                         std::string& why);
// `pngPath` with its ending.
bool WriteSearchMap(const SearchMapDrawing& map, const std::string& pngPath, std::string& why);
int PrintArchive(const PrintRequest& request, std::ostream& err);
DrawingOutcome DrawCrossSection(const CrossSectionDrawing& drawing, DrawingFiles& files);

}  // namespace morv
