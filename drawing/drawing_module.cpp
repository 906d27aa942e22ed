// The entry of the drawing module: the table of its functions, looked up by name when the
// program loads the module.

#include "drawing/drawing_module.h"
#include "drawing/pictures.h"
#include "system/module_entry.h"

MORV_MODULE_ENTRY const morv::DrawingModule* MorvDrawingModule() {
  static const morv::DrawingModule module = {
      &morv::DrawCircular,         &morv::DrawGeneral,
      &morv::DrawSearchMap,        &morv::PrintArchive,
      &morv::DrawCrossSection,     &morv::DrawSectionSearch,
      &morv::DrawSectionSearchMap, &morv::WriteCalculationReport,
      &morv::DrawProbability,
  };
  return &module;
}
