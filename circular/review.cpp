#include <cmath>
#include <string_view>

#include "circular/circular.h"
#include "circular/circular_steps.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/line_entry.h"
#include "console/writers.h"
#include "core/circular_tables.h"
#include "core/constants.h"
#include "core/real.h"
#include "core/shown_values.h"

namespace morv {

namespace {

// The panel's frame, the line under its title and the box round the slice number. Every
// text written into the panel wipes the cells under it, so the outlines are drawn again
// after each.
void DrawFrame(Console& console) { console.DrawBox(-0.98f, -0.64f, 0.37f, -0.42f, kDarkGrey); }
void DrawSeparatorAndNumberBox(Console& console) {
  console.DrawBox(-0.98f, -0.53f, 0.37f, -0.53f, kDarkGrey);
  console.DrawBox(0.15f, -0.53f, 0.37f, -0.42f, kDarkGrey);
}
void DrawPanel(Console& console) {
  DrawFrame(console);
  DrawSeparatorAndNumberBox(console);
}

// The panel's title with the proposed slice number, typed over by the slice wanted.
float AskSliceNumber(Console& console, float proposal) {
  DrawPanel(console);
  console.MoveCursor(19, 2);
  console.SetColors(kYellow);
  WriteText(console, "Controllo-Variazione-Input Dati Striscia       n.");
  WriteNumber(console, proposal);
  WriteLine(console, "  ");
  DrawSeparatorAndNumberBox(console);
  console.MoveCursor(19, 52);
  const float j = ReadNumber(console, "");
  console.SetColors(kDarkGrey);
  DrawSeparatorAndNumberBox(console);
  return j;
}

// The geometry of the slice on one line, the water-table depth in blue at its end.
void ShowSliceLine(Console& console, const SliceTable& slices, int slot) {
  float u = Store(Ext(slices.z[slot]) - slices.h[slot]);
  if (u < 0) u = 0;
  console.MoveCursor(20, 1);
  WriteUsing(console, " dX##.##  X###.##  Y###.##  z###.##  u###.##",
             {slices.dX, slices.X[slot], slices.Y[slot], slices.z[slot], u});
  console.SetColors(kLightBlue);
  WriteUsingLine(console, "  h####.##", {slices.h[slot]});
  console.SetColors(kDarkGrey, kLightGrey);
  DrawPanel(console);
}

// One value on row 22: the prompt and the value as it stands, then the entry typed over it.
float AskValue(Console& console, std::string_view prompt, float current) {
  console.MoveCursor(22, 2);
  WriteText(console, prompt);
  WriteNumber(console, current);
  WriteLine(console, "    ");
  console.MoveCursor(22, 59);
  return ReadNumber(console, "");
}

// The water-table depth is asked in blue, the entry included.
float AskWaterDepth(Console& console, float current) {
  console.MoveCursor(22, 2);
  WriteText(console, "Profondita' della piezometrica dal p.campagna...");
  console.SetColors(kLightBlue);
  WriteText(console, " h(m) = ");
  WriteNumber(console, current);
  WriteLine(console, "    ");
  console.MoveCursor(22, 59);
  const float entry = ReadNumber(console, "");
  console.SetColors(kDarkGrey);
  return entry;
}

// A positive entry replaces the value, 0 keeps it and a negative one clears it.
float Corrected(float value, float entry) {
  if (entry > 0) return entry;
  if (entry == 0) return value;
  return 0;
}

struct SliceEntries {
  float Yt, fPrime, z, h, c, q;
};

void ApplyEntries(SliceTable& slices, int slot, const SliceEntries& entries) {
  slices.Yt[slot] = Corrected(slices.Yt[slot], entries.Yt);
  if (entries.fPrime > 0) {
    slices.fPrime[slot] = Store(Ext(entries.fPrime) * kDegreesToRadians);
  } else if (entries.fPrime < 0) {
    slices.fPrime[slot] = 0;
  }
  slices.z[slot] = Corrected(slices.z[slot], entries.z);
  slices.c[slot] = Corrected(slices.c[slot], entries.c);
  // For the water table, clearing means there is none.
  slices.h[slot] = entries.h < 0 ? kNoWaterTable : Corrected(slices.h[slot], entries.h);
  slices.q[slot] = Corrected(slices.q[slot], entries.q);
}

void CorrectSlice(Console& console, SliceTable& slices, int slot) {
  SliceEntries entries{};
  entries.Yt = AskValue(
      console, "Peso/volume terreno saturo della striscia... Yt(N/m3) = ", slices.Yt[slot]);
  entries.fPrime = AskValue(console, "Angolo di attrito della striscia in esame...... f'(\xf8) = ",
                            ShownFrictionAngle(slices.fPrime[slot]));
  entries.z =
      AskValue(console, "Altezza della striscia di terreno dal cerchio... z(m) = ", slices.z[slot]);
  entries.h = AskWaterDepth(console, slices.h[slot]);
  entries.c =
      AskValue(console, "Coesione della striscia in esame............. c(N/m2) = ", slices.c[slot]);
  entries.q =
      AskValue(console, "Carico esterno ripartito sulla striscia....... q(N/m) = ", slices.q[slot]);
  ApplyEntries(slices, slot, entries);
}

}  // namespace

void ReviewSlices(Console& console, SliceTable& slices) {
  console.ClearScreen();
  DrawCircularFigure(console);
  console.MoveCursor(17, 1);
  WriteLine(console, " NOTE: h=0=falda a p.campagna -1annulla,continua");
  WriteLine(console, "");
  float proposal = 0;
  for (;;) {
    float j = AskSliceNumber(console, proposal);
    if (j == 0) j = proposal;
    // -1, or any number past the last slice, ends the review.
    if (j == -1 || j > slices.n) return;
    // A number that rounds below 0 names no slot of the table: it is asked again.
    if (std::nearbyint(j) < 0) continue;
    const int slot = Slot(j);
    ShowSliceLine(console, slices, slot);
    CorrectSlice(console, slices, slot);
    proposal = NextNumber(j);
  }
}

}  // namespace morv
