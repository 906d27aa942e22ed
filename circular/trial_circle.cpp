#include <string>

#include "circular/circular.h"
#include "circular/circular_state.h"
#include "circular/circular_steps.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/line_entry.h"
#include "console/writers.h"
#include "core/constants.h"
#include "core/job_header.h"
#include "core/limit_text.h"
#include "core/real.h"
#include "core/slice_geometry.h"
#include "report/report_observer.h"

namespace morv {

namespace {

// The first screen of the method: its header and the figure, with the slope asked under it.
void ShowSlopeHeader(Console& console) {
  console.ClearScreen();
  WriteLine(console, kCreditLine);
  WriteLine(console, "PROGRAMMA:MORV/FELLENIUS/STABILITA' DEI PENDII E FRONTI DI SCAVO");
  WriteLine(console, std::string(80, '_'));
  WriteLine(console, "");
  DrawCircularFigure(console);
}

void ReadSlope(Console& console, SlopeGeometry& slope) {
  console.SetColors(kDarkGrey, kLightGrey);
  console.MoveCursor(18, 1);
  slope.L = ReadNumber(console, "Lunghezza orizzontale del pendio........       L(m) = ");
  for (;;) {
    console.MoveCursor(19, 1);
    slope.H = ReadNumber(console, "Dislivello del pendio...................       H(m) = ");
    if (slope.H <= kHighestSlope) break;
    // The message stands on row 20, where the next prompt will cover it.
    RefuseValue(console, "Dislivello max ammesso = " + LimitText(kHighestSlope) + " m", kLightRed,
                kDarkGrey);
  }
  console.MoveCursor(20, 1);
  slope.Yt = ReadNumber(console, "Peso/Volume terreno saturo di riferim...   Yt(N/m3) = ");
  console.MoveCursor(21, 1);
  slope.fPrime = ReadNumber(console, "Angolo attrito interno di riferimento...      f'(\xf8) = ");
  console.MoveCursor(22, 1);
  slope.c = ReadNumber(console, "Coesione del terreno di riferimento.....    c(N/m2) = ");
  slope.fPrimeRad = Store(Ext(kDegreesToRadians) * slope.fPrime);
}

// b1 and b2, asked again while they close the span from R to P, which leaves no chord to
// build a circle on.
void ReadCircleEnds(Console& console, TrialCircle& circle, const SlopeGeometry& slope) {
  for (;;) {
    circle.b1 = ReadNumber(console, "Posizione punto (R) da testa pendio.....      b1(m) = ");
    circle.b2 = ReadNumber(console, "Posizione punto (P) da base pendio......      b2(m) = ");
    MeasureChord(circle, slope);
    if (HasChord(circle)) return;
    RefuseValue(console, "Valori non ammissibili: b1+b2+L = 0 ", kLightRed, kDarkGrey);
  }
}

}  // namespace

void StartCircularSurface(Console& console, const JobHeader& job, CircularState& state,
                          ReportObserver& reports) {
  SetNoWaterTable(state.slices);
  ShowSlopeHeader(console);
  ReadSlope(console, state.slope);
  console.ClearScreen();
  // Each pass is one trial circle; SolveFellenius ends the program when no other is wanted.
  for (;;) {
    ReadTrialCircle(console, state.circle, state.slope);
    BuildSlices(console, state);
    ReviewSlices(console, state.slices);
    SolveFellenius(console, job, state, reports);
  }
}

void ReadTrialCircle(Console& console, TrialCircle& circle, const SlopeGeometry& slope) {
  console.SetColors(kYellow);
  WriteLine(console, "Cerchio Critico di Prova:");
  console.SetColors(kDarkGrey);
  ReadCircleEnds(console, circle, slope);
  WriteText(console, "Raggio minimo Rmin = ");
  WriteNumber(console, ShownMinimumRadius(circle));
  WriteLine(console, " m");
  // What is shown is never above the half chord, so typing it back is always refused.
  AddRadiusMargin(circle);
  for (;;) {
    circle.R = ReadNumber(console, "Raggio del Cerchio di prova.............       R(m) = ");
    if (RadiusAccepted(circle, circle.R)) return;
    RefuseValue(console, "Raggio troppo piccolo !", kLightRed, kDarkGrey);
  }
}

}  // namespace morv
