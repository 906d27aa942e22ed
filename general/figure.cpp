#include <string>

#include "console/colours.h"
#include "console/console.h"
#include "console/writers.h"
#include "core/job_header.h"
#include "general/general.h"

namespace morv {
namespace {

struct Line {
  float x1, y1, x2, y2;
};

void DrawLines(Console& console, std::initializer_list<Line> lines) {
  for (const Line& l : lines) console.DrawLine(l.x1, l.y1, l.x2, l.y2);
}

// The ground falling to the right, in the outline colour.
void DrawGround(Console& console) {
  DrawLines(console, {{0, 0.45f, -0.2f, 0.5f},
                      {0.3f, 0.25f, 0, 0.45f},
                      {0.5f, 0, 0.3f, 0.25f},
                      {0.8f, 0, 0.5f, 0},
                      {-0.207f, 0.5f, -0.4f, 0.5f}});
}

void DrawSlipSurface(Console& console) {
  console.SetColors(kLightRed);
  DrawLines(console,
            {{0, 0.15f, -0.2f, 0.35f}, {0.3f, 0.05f, 0, 0.15f}, {0.5f, -0.02f, 0.3f, 0.05f}});
  // The step from the ground down to the head of the slip surface belongs to the outline.
  console.SetColors(kDarkGrey);
  DrawLines(console, {{-0.207f, 0.5f, -0.207f, 0.35f}});
}

void DrawWaterTable(Console& console) {
  console.SetColors(kLightBlue);
  DrawLines(console, {{-0.2f, 0.45f, 0, 0.25f}, {0, 0.25f, 0.5f, -0.06f}});
}

// Four sections, the two axes and the trapezoid of the load between sections 2 and 3.
void DrawSectionsAxesAndLoad(Console& console) {
  console.SetColors(kDarkGrey);
  DrawLines(console, {{-0.2f, 0.5f, -0.2f, -0.2f},
                      {0, 0.45f, 0, -0.2f},
                      {0.3f, 0.25f, 0.3f, -0.2f},
                      {0.5f, 0, 0.5f, -0.2f},
                      {-0.5f, -0.23f, 0.75f, -0.23f},
                      {-0.47f, -0.25f, -0.47f, 0.3f},
                      {0, 0.55f, 0, 0.68f},
                      {0.3f, 0.55f, 0.3f, 0.6f},
                      {0, 0.55f, 0.3f, 0.55f},
                      {0, 0.68f, 0.3f, 0.6f}});
}

void WriteLabels(Console& console) {
  console.SetColors(kLightBlue);
  WriteLineAt(console, 7, 23, "Piezom.");
  console.SetColors(kLightRed);
  WriteLineAt(console, 8, 23, "S.scorr.");
  console.SetColors(kDarkGrey);
  WriteLineAt(console, 9, 22, "^");
  WriteLineAt(console, 10, 22, "Z");
  WriteLineAt(console, 5, 42, "q");
  WriteLineAt(console, 12, 42, "zb");
  console.SetColors(kLightBlue);
  WriteLineAt(console, 9, 42, "zu");
  console.SetColors(kDarkGrey);
  WriteLineAt(console, 7, 42, "za");
  WriteLineAt(console, 16, 68, " X >");
  // The section numbers stand under the section lines; the row is set alone and the
  // column reached with blanks, from column 1 where the last label left the cursor.
  console.MoveCursor(15);
  TabTo(console, 23);
  WriteLine(console, "0    Sez.1        2          3        n");
}

}  // namespace

void DrawGeneralFigure(Console& console) {
  console.SetColors(kDarkGrey, kLightGrey);
  DrawGround(console);
  DrawSlipSurface(console);
  DrawWaterTable(console);
  DrawSectionsAxesAndLoad(console);
  WriteLabels(console);
  console.SetColors(kDarkGrey, kLightGrey);
}

void ShowGeneralHeader(Console& console) {
  console.ClearScreen();
  WriteLine(console, kCreditLine);
  WriteLine(console, "PROGRAMMA:MORV/BISHOP/STABILITA' DEI PENDII E FRONTI DI SCAVO");
  WriteLine(console, std::string(80, '_'));
  DrawGeneralFigure(console);
}

}  // namespace morv
