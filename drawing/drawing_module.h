#pragma once

// Drawings of the real geometry of an analysis, to scale, the archive set as a PDF and the
// calculation report. They are made with cairo inside the drawing module, which the program
// loads only when a drawing is asked for; what it takes is plain data, so the module needs
// nothing of the dialogue.

#include <iosfwd>
#include <string>
#include <vector>

#include "drawing/calculation_report.h"
#include "drawing/cover_data.h"
#include "drawing/drawing_data.h"
#include "drawing/probability_drawing.h"
#include "system/output_file.h"

namespace morv {

// One of the dialogue's figure screens as it shows: 640 x 350 pixels, three bytes each.
struct ScreenFigure {
  int width = 0, height = 0;  // 0: none
  std::vector<unsigned char> rgb;
};

// `morv print ARCHIVE [--plots DIR] [--figures] [--project FILE.toml] -o OUT.pdf`.
struct PrintRequest {
  std::string archivePath;
  std::string plotsDirectory;  // empty: no drawings
  std::string outputPath;
  ProjectCover project;
  // With --figures, the figure screen of each method, put on each report's page of its scheme.
  ScreenFigure circularFigure, generalFigure;
};

enum class DrawingOutcome {
  Written,
  NotDrawable,  // the data make no drawing (a warning: the report or the search stands)
  NotWritten,   // its files cannot be written
};

// Where the files of a drawing go.
struct DrawingFiles {
  // The path without its ending, to which ".svg" and ".png" are added. With
  // ExistingOutput::Keep, the stem the files were written under: when a name is taken, the
  // next free one, "-2", "-3" and so on added to the stem.
  std::string pathStem;
  ExistingOutput existing = ExistingOutput::Replace;
  std::string why;  // in Italian, when the drawing is not written
};

// What the drawing module offers. Each function writes its file(s) whole or not at all.
struct DrawingModule {
  // pathStem + ".svg" and pathStem + ".png".
  DrawingOutcome (*drawCircular)(const CircularDrawing& drawing, DrawingFiles& files);
  DrawingOutcome (*drawGeneral)(const GeneralDrawing& drawing, DrawingFiles& files);
  // pathStem + ".png".
  DrawingOutcome (*drawSearchMap)(const SearchMapDrawing& map, DrawingFiles& files);
  // The archive as a PDF; the messages go to `err`. Returns the exit code: 0, or 65 for a
  // file that is no archive, 66 for an archive that cannot be read, 73 for an OUT.pdf that
  // cannot be written.
  int (*printArchive)(const PrintRequest& request, std::ostream& err);
  // pathStem + ".svg" and pathStem + ".png", to scale.
  DrawingOutcome (*drawCrossSection)(const CrossSectionDrawing& drawing, DrawingFiles& files);
  // pathStem + ".svg" and pathStem + ".png", to scale: the search's section and its map.
  DrawingOutcome (*drawSectionSearch)(const SectionSearchDrawing& drawing, DrawingFiles& files);
  DrawingOutcome (*drawSectionSearchMap)(const SectionSearchMapDrawing& map, DrawingFiles& files);
  // The calculation report as a PDF, written whole or not at all; the messages go to `err`.
  // Returns the exit code: 0, or 73 for an OUT.pdf that cannot be written.
  int (*writeReport)(const CalculationReport& report, std::ostream& err);
  // pathStem + ".svg" and pathStem + ".png": one plot of a probabilistic analysis.
  DrawingOutcome (*drawProbability)(const ProbabilityPlotDrawing& plot, DrawingFiles& files);
};

// The drawing module, loaded on the first call; nullptr with the reason in `why` when it
// cannot be loaded.
const DrawingModule* LoadDrawingModule(std::string& why);

}  // namespace morv
