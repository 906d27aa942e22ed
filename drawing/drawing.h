#pragma once

// Drawings of the real geometry of an analysis, to scale, and the archive set as a PDF. They
// are made with cairo inside the drawing module, which the program loads only when a drawing
// is asked for; everything here is plain data, so the module needs nothing of the dialogue.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "console/output_file.h"
#include "section/section.h"

namespace morv {

// One slice of a circular analysis, as the analysis used it (after the review's corrections).
struct SliceDrawing {
  float X = 0;  // mid-line, m from R
  float z = 0;  // height of soil above the circle at the mid-line, m
  float h = 0;  // depth of the water table below the ground, m; 1000 means none
  float q = 0;  // external load, N/m
  bool zCorrected = false;
  bool hCorrected = false;
};

// A circular analysis: the slope, the circle x^2 + y^2 + D x + E y = 0 in the frame with its
// origin at R and y downwards, and its slices.
struct CircularDrawing {
  std::string title;    // the job description, UTF-8
  std::string caption;  // a second line under the title, such as "Cerchio critico"; may be empty
  float L = 0, H = 0, b1 = 0, b2 = 0, R = 0, D = 0, E = 0;
  float dX = 0;
  std::vector<SliceDrawing> slices;
  float k = 0;
  bool kComputed = true;
  // What the engineer must know beside k, such as a slice that resists negatively; may be
  // empty. It is written at the foot of the picture.
  std::string warning;
  // Other circles drawn thin beside this one, such as the next lowest of a search, each in
  // this drawing's frame (x from this circle's R towards its P, y downwards): its centre, its
  // radius, and the x of its own R, on the crest's level, and of its own P, on the toe's.
  struct OtherCircle {
    double centreX = 0, centreY = 0, radius = 0, xR = 0, xP = 0;
  };
  std::vector<OtherCircle> others;
};

// One section of a general analysis.
struct SectionDrawing {
  float x = 0, za = 0, zb = 0, zu = 0, q = 0;
};

struct GeneralDrawing {
  std::string title;                     // the job description, UTF-8
  std::vector<SectionDrawing> sections;  // in the order of their numbers
  float k = 0;
};

// The least k over R for each (b1, b2) of a search grid: k[row * b1Count + column], b1 along
// the columns and b2 along the rows; NaN where no admissible circle was found.
struct SearchMapDrawing {
  float b1First = 0, b1Last = 0, b2First = 0, b2Last = 0;
  int b1Count = 0, b2Count = 0;
  std::vector<float> k;
  float criticalB1 = 0, criticalB2 = 0, criticalK = 0;
  // Where the critical circle lies on a limit of the search, in Italian; written under the map.
  std::vector<std::string> warnings;
};

// A cross-section of `morv check`: the model, and each surface with its slices (as the first
// method's count sliced it) and its lowest k with the method that gave it.
struct CrossSectionDrawing {
  struct DrawnSurface {
    section::Surface surface;
    section::SlicedSurface slices;
    std::optional<double> lowestK;
    std::string method;
    // One of several alternatives beside the main surface: a thin line, without its slices or
    // a label, so that ten surfaces stay readable on one drawing.
    bool secondary = false;
  };
  section::Model model;
  std::vector<DrawnSurface> surfaces;
};

// The search on a cross-section: the model, the critical surface of each kind searched (bold,
// with its slices, its k, the method and the slice count) and the other lowest surfaces of
// each kind (thin), to scale.
struct SectionSearchDrawing {
  enum class Kind { Circle, Polyline };
  struct Critical {
    Kind kind = Kind::Circle;
    section::Surface surface;
    section::SlicedSurface slices;  // by the ranking method's slice count
    std::optional<double> k;        // by the ranking method
    std::string method;             // its name, as the outputs write it
    int sliceCount = 0;
    // Where it lies on a limit of the search, in Italian: the true one may lie beyond.
    std::vector<std::string> warnings;
  };
  struct Other {
    Kind kind = Kind::Circle;
    section::Surface surface;
    double k = 0;
    double xLeft = 0, xRight = 0;  // where it meets the ground
  };
  section::Model model;
  std::vector<Critical> critical;
  std::vector<Other> others;
};

// The least k over the circles of each centre of a cross-section's search grid, with the
// section's ground for orientation: k[zIndex * xCount + xIndex], NaN where no circle of that
// centre was admissible.
struct SectionSearchMapDrawing {
  std::string title;  // the case's description, UTF-8
  std::vector<section::Point> ground;
  double xFirst = 0, xLast = 0, zFirst = 0, zLast = 0;
  int xCount = 0, zCount = 0;
  std::vector<float> k;
  double criticalX = 0, criticalZ = 0, criticalK = 0;
  std::string method;  // the ranking method
  int sliceCount = 0;
  std::vector<std::string> warnings;  // where the critical circle lies on a limit of the search
};

// The project a report belongs to, from the `[project]` table of a case or project file, for
// the cover. Every text is UTF-8 and may be empty; the date is the one to print.
struct ProjectCover {
  bool given = false;  // false: the archive's own cover only
  std::string title, site, client, designer, date;
  std::string version;  // MORV's
};

// The map of the least k over the centres of a grid of circles of a cross-section:
// leastK[row * columns + column], x along the columns and z along the rows from the lowest
// up; NaN where no circle of a centre was admissible.
struct CentreMapDrawing {
  double xFirst = 0, xLast = 0, zFirst = 0, zLast = 0;
  int columns = 0, rows = 0;
  std::vector<float> leastK;
  section::Point critical;
  double criticalK = 0;
  // The names of the axes, with their units: the centres' x and z, or the dialogue's b1 and b2.
  std::string xName = "x del centro (m)", zName = "z (m)";
};

// A table of a report: every cell already written as text.
struct ReportTable {
  std::vector<std::string> heads;
  std::vector<std::vector<std::string>> rows;
  // Columns set flush left (texts); the others are set flush right (numbers).
  std::vector<bool> leftAligned;
  bool small = false;  // a long table, set in a smaller type
};

// One piece of a report, set in order down the pages.
struct ReportBlock {
  enum class Kind {
    Chapter,    // a numbered chapter's title; it starts a new page
    Heading,    // a paragraph's title
    Paragraph,  // text wrapped to the width of the page
    Table,
    Section,    // the cross-section drawn to scale, with `text` as its caption
    Map,        // the map of k over the centres, with `text` as its caption
    Verdict,    // the verdict in large type: `text`, green when `favourable`, red otherwise
  };
  Kind kind = Kind::Paragraph;
  std::string text;
  ReportTable table;
  CrossSectionDrawing section;
  CentreMapDrawing map;
  bool favourable = true;
};

// `morv report CASE.toml -o OUT.pdf`: the calculation report of a case, every text and number
// chosen by the program, set on A4 by the drawing module.
struct CalculationReport {
  ProjectCover project;     // its date and MORV's version always filled in
  std::string description;  // the case's, in every page's header
  std::string outputPath;
  long long sourceDate = 0;  // the PDF's creation date, in seconds since 1970
  std::vector<ReportBlock> blocks;
};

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
};

// The drawing module, loaded on the first call; nullptr with the reason in `why` when it
// cannot be loaded.
const DrawingModule* LoadDrawingModule(std::string& why);

}  // namespace morv
