// The entry of the drawing module: the table of its functions, looked up by name when the
// program loads the module.

#include "drawing/drawing.h"
#include "drawing/pictures.h"

extern "C" const morv::DrawingModule* MorvDrawingModule() {
  static const morv::DrawingModule module = {
      &morv::WriteCircularDrawing,
      &morv::WriteGeneralDrawing,
      &morv::WriteSearchMap,
      &morv::PrintArchive,
      &morv::WriteCrossSectionDrawing,
  };
  return &module;
}
