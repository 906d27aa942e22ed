/*
 * Draws the schematic slope with its trial circle, water table and sample slice, and prints the
 * banner that stands above it. The shapes use window coordinates from -1 to 1 with y growing
 * upwards, while the labels use text rows counted from the top, so moving a shape means moving its
 * label separately. The layers go from the lines to the labels, because text wipes the cells under
 * it.
 */
#include <string>

#include "circular/circular.h"
#include "circular/circular_steps.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/writers.h"
#include "core/job_header.h"

namespace morv {

namespace {

// The slope profile, the dimension lines of b1, L, b2 and H, and the ticks of the axes.
void DrawProfileAndDimensions(Console& console) {
  // These two short lines are the legs of a small right triangle on the slope face, 0.1 wide and
  // 0.1 high. The face itself runs from the head at (0, 0.5) to the foot at (0.5, 0), in two
  // pieces that meet at the triangle's corner.
  console.DrawLine(0.4f, 0.1f, 0.3f, 0.1f, kDarkGrey);
  console.DrawLine(0.3f, 0.1f, 0.3f, 0.2f, kDarkGrey);
  console.DrawLine(0.3f, 0.2f, 0, 0.5f, kDarkGrey);
  console.DrawLine(0.5f, 0, 0.3f, 0.2f, kDarkGrey);
  console.DrawLine(0.8f, 0, 0.5f, 0, kDarkGrey);
  console.DrawLine(0, 0.5f, -0.5f, 0.5f, kDarkGrey);
  console.DrawLine(0.6f, -0.27f, -0.35f, -0.27f, kDarkGrey);
  console.DrawLine(0.5f, -0.1f, 0.5f, -0.3f, kDarkGrey);
  console.DrawLine(0, -0.1f, 0, -0.3f, kDarkGrey);
  console.DrawLine(0.58f, -0.1f, 0.58f, -0.3f, kDarkGrey);
  console.DrawLine(-0.35f, -0.1f, -0.35f, -0.3f, kDarkGrey);
  console.DrawLine(-0.35f, 0.4f, -0.35f, 0.3f, kDarkGrey);
  console.DrawLine(0, 0.4f, 0, 0.3f, kDarkGrey);
  console.DrawLine(-0.7f, 0, -0.7f, 0.5f, kDarkGrey);
  console.DrawLine(-0.6f, 0.5f, -0.8f, 0.5f, kDarkGrey);
  console.DrawLine(0.22f, 0.5f, 0.04f, 0.5f, kDarkGrey);
  console.DrawLine(-0.6f, 0, -0.8f, 0, kDarkGrey);
  console.DrawLine(0.4f, 0, 0.3f, 0, kDarkGrey);
  console.DrawLine(-0.2f, 0, -0.3f, 0, kDarkGrey);
}

// The markers of R and P, the trial circle and its two radii from the centre.
void DrawTrialCircle(Console& console) {
  console.DrawCircle(-0.35f, 0.5f, 0.012f, kLightRed);
  console.DrawCircle(0.575f, 0, 0.012f, kLightRed);
  // The angles are in radians, so 3.4 to 5.3 sweeps the lower part of the circle, from the side of
  // R through the bottom to the side of P. The centre (0.25, 0.7) is also where both radii start.
  console.DrawArc(0.25f, 0.7f, 0.62f, kLightRed, 3.4f, 5.3f);
  console.SetColors(kLightRed);
  console.DrawLine(0.25f, 0.7f, -0.35f, 0.5f);
  console.DrawLine(0.25f, 0.7f, 0.58f, 0);
  console.SetColors(kDarkGrey, kLightGrey);
  console.DrawLine(-0.35f, 0.124f, -0.35f, 0.45f, kDarkGrey);
}

// The water table and the one slice with its heights z, h and u and the load q.
void DrawWaterTableAndSlice(Console& console) {
  console.SetColors(kLightCyan);
  console.DrawLine(0.58f, -0.17f, -0.1f, 0.3f);
  console.DrawLine(-0.1f, 0.3f, -0.35f, 0.4f);
  console.DrawLine(0.18f, -0.12f, 0.18f, 0.12f);
  WriteLineAt(console, 8, 30, "falda");
  WriteLineAt(console, 13, 48, "u");
  console.SetColors(kLightBlue);
  // h continues upwards from the point where u ends, at y 0.12, so the two together match the red
  // z line, as in u = z-h. The z line is set 0.01 to the left to keep it visible beside them.
  console.DrawLine(0.18f, 0.12f, 0.18f, 0.31f);
  WriteLineAt(console, 10, 48, "h");
  console.SetColors(kDarkGrey);
  WriteLineAt(console, 10, 53, "!!!q'");
  console.SetColors(kLightRed);
  console.DrawLine(0.17f, -0.12f, 0.17f, 0.33f);
  WriteLineAt(console, 12, 46, "z");
  console.SetColors(kDarkGrey, kLightGrey);
  // The slice's sides end on the slope face, where y = 0.5 - x: 0.29 at x 0.21 and 0.37 at x 0.13.
  // They are drawn after the letters so that the text cannot wipe them.
  console.DrawLine(0.21f, -0.13f, 0.21f, 0.29f);
  console.DrawLine(0.13f, -0.114f, 0.13f, 0.37f);
}

// The labels; those of row 16 stand on the dimension line and cut it.
void WriteLabels(Console& console) {
  WriteLineAt(console, 7, 50, "/ ");
  WriteLineAt(console, 6, 47, "   X");
  console.SetColors(kLightRed);
  WriteLineAt(console, 4, 53, "C");
  console.SetColors(kDarkGrey);
  WriteLineAt(console, 6, 23, "R(0,0)");
  WriteLineAt(console, 6, 37, "!!!!!q");
  console.SetColors(kLightRed);
  WriteLineAt(console, 9, 60, "r");
  console.SetColors(kDarkGrey, kLightGrey);
  WriteLineAt(console, 11, 26, "\\ Y");
  WriteLineAt(console, 10, 14, "H");
  WriteLineAt(console, 14, 65, "P");
  WriteLineAt(console, 16, 62, "b2");
  WriteLineAt(console, 16, 51, "L");
  // The last label is on row 16, which leaves the cursor just under the figure; SolveFellenius
  // counts on this for the rows it prints next.
  WriteLineAt(console, 16, 32, "b1");
}

}  // namespace

// The window has to be set before any shape is drawn. It stays set on return, and ReviewSlices
// draws its panel in the same coordinates.
void DrawCircularFigure(Console& console) {
  console.SetWindow(-1, -1, 1, 1);
  console.SetColors(kDarkGrey, kLightGrey);
  DrawProfileAndDimensions(console);
  DrawTrialCircle(console);
  DrawWaterTableAndSlice(console);
  WriteLabels(console);
}

// The banner starts at the cursor but the figure has fixed positions, so the screen must be
// cleared first for the two to line up.
void ShowCircularHeader(Console& console) {
  WriteLine(console, kCreditLine);
  WriteLine(console, "PROGRAMMA:MORV/STABILITA' DEI PENDII E FRONTI DI SCAVO");
  WriteLine(console, "Metodo Fellenius" + std::string(64, '_'));
  WriteLine(console, "");
  DrawCircularFigure(console);
}

}  // namespace morv
