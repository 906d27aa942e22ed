#include "console/colours.h"
#include "console/console.h"
#include "console/line_entry.h"
#include "console/writers.h"
#include "core/job_header.h"
#include "core/limit_text.h"
#include "core/real.h"
#include "core/section_table.h"
#include "general/general.h"
#include "report/report_observer.h"

namespace morv {
namespace {

// Asks N until it is at most 7. A refusal redraws the whole screen; the table is not touched.
void ReadSectionCount(Console& console, SectionTable& t) {
  for (;;) {
    ShowGeneralHeader(console);
    console.MoveCursor(17, 1);
    const float N =
        ReadNumber(console, "inserisci il numero delle sezioni di calcolo.......   N = ");
    WriteLine(console);
    if (N <= kMostSections) {
      t.N = N;
      return;
    }
    RefuseValue(console, "Valori non ammissibili: n.Sezioni > " + LimitText(kMostSections) + " ",
                kLightRed, kDarkGrey);
  }
}

// A section number from 1 to N, or 0 to end the input. Anything else is asked again
// without a word, as a number above N is: that includes a negative number and one that
// would round to 0 without being 0.
float ReadSectionNumber(Console& console, const SectionTable& t) {
  for (;;) {
    const float n = ReadNumber(console, "sezione n.    ");
    if (n == 0) return 0;
    // One half rounds to the even 0, so section 1 starts just above it.
    if (n > 0.5f && n <= t.N) return n;
  }
}

void ReadSection(Console& console, SectionTable& t, int s) {
  t.X[s] = ReadNumber(console, "Posizione della sezione nel riferim. scelto (m)....   x = ");
  t.za[s] = ReadNumber(console, "Quota di campagna nel riferim. scelto (m)..........  za = ");
  t.zb[s] = ReadNumber(console, "Quota della superficie di scorrimento nel riferim..  zb = ");
  t.zu[s] = ReadNumber(console, "Quota della falda nel riferim.<Enter se manca>.....  zu = ");
  // The water table never lies below the slip surface; an empty entry, 0, thus stands for
  // no water table wherever the slip surface is at or above level 0.
  if (t.zu[s] < t.zb[s]) t.zu[s] = t.zb[s];
  t.Yt[s] = ReadNumber(console, "Peso specifico del terreno-saturo, (N/m3)..........  Yt = ");
  t.fPrime[s] = ReadNumber(console, "Angolo di attrito del terreno, (Gradi).............  f' = ");
  t.c[s] = ReadNumber(console, "Coesione del terreno, (N/m2).......................   c = ");
  t.q[s] = ReadNumber(console, "Carico ripartito esterno, (N/m)....................   q = ");
}

// The header, N and then any section by its number until 0. Every value stays in the table
// when the input is entered again, so a correction retypes only what changes.
void ReadSections(Console& console, SectionTable& t) {
  ReadSectionCount(console, t);
  for (float n = ReadSectionNumber(console, t); n != 0; n = ReadSectionNumber(console, t)) {
    ReadSection(console, t, Slot(n));
  }
  t.k = 1;
}

}  // namespace

void StartGeneralSurface(Console& console, const JobHeader& job, SectionTable& sections,
                         ReportObserver& reports) {
  // Each round of input and iteration comes back here for a correction or a new surface;
  // the program ends inside SolveBishop.
  for (;;) {
    ReadSections(console, sections);
    SolveBishop(console, job, sections, reports);
  }
}

}  // namespace morv
