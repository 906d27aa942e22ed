#include "dialogue/startup.h"

#include <string>
#include <string_view>

#include "circular/circular.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/line_entry.h"
#include "console/writers.h"
#include "core/circular_tables.h"
#include "core/limit_text.h"
#include "core/section_table.h"
#include "dialogue/run.h"
#include "general/general.h"

namespace morv {

namespace {

// The four prompts of the job data. Each is 51 characters, so the answers line up in
// column 52.
constexpr std::string_view kFileNamePrompt = " Nome del File di Archivio.......................  ";
constexpr std::string_view kDescriptionPrompt =
    " Descrizione del Lavoro..........................  ";
constexpr std::string_view kSeismicPrompt = " Coeff.Intensita'Sismica C (0.07-0.10)...........  ";
constexpr std::string_view kSurfacePrompt = " 1=Sup. di scorrimento circolare; 2=Sup.qualsiasi  ";
static_assert(kFileNamePrompt.size() == 51 && kDescriptionPrompt.size() == 51 &&
              kSeismicPrompt.size() == 51 && kSurfacePrompt.size() == 51);

// The top of the title screen: the red band with the contact line cut into it, the credit
// line just below the band, the bell and the title lines.
void ShowTitle(Console& console) {
  console.ClearScreen();
  console.InitScreen();
  console.SetWindow(-1, -1, 1, 1);
  console.FillBox(-1, 0.7f, 1, 1, kLightRed);
  // The light-grey background shows at once everywhere outside the band, and in the
  // cells of the text later written into it.
  console.SetColors(kDarkGrey, kLightGrey);
  console.MoveCursor(2, 2);
  WriteLine(console, kContactLine);
  console.MoveCursor(5, 2);
  WriteLine(console, kCreditLine);
  console.Beep();
  WriteLine(console, " PROGRAMMA:MORV/STABILITA' DEI PENDII E FRONTI DI SCAVO");
  WriteLine(console, " Metodo Fellenius-Bishop delle Strisce");
  // Exactly 80 characters take one row: the line end after them moves down only once.
  WriteLine(console, " " + std::string(79, '-'));
  WriteLine(console, "");
}

void ShowNotice(Console& console) {
  console.MoveCursor(9, 1);
  WriteLine(console, " Il Programma \x8a limitato a n." + LimitText(kMostSections) + " sezioni (" +
                         LimitText(kMostSlices) + " strisce).");
  WriteLine(console, " ");
  WriteLine(console, " controllo dell'esattezza dei risultati.");
  WriteLine(console,
            " Si ringraziano quanti vorranno segnalare eventuali inesattezze o inconvenienti");
  WriteLine(console, " nell'uso di questo programma.");
}

// The job data, typed once and never checked: the file name is only tried when the first
// report is written, and the range in the prompt of C is advice to the user.
void ReadJobHeader(Run& run) {
  Console& console = run.console;
  console.MoveCursor(16, 1);
  run.job.archiveFileName = ReadText(console, kFileNamePrompt);
  run.job.jobDescription = ReadText(console, kDescriptionPrompt);
  run.job.seismicCoefficient = ReadNumber(console, kSeismicPrompt);
  run.job.surfaceType = ReadText(console, kSurfacePrompt);
}

}  // namespace

void RunMorv(Run& run) {
  ShowTitle(run.console);
  ShowNotice(run.console);
  ReadJobHeader(run);
  // Only the exact answer "2" chooses the general surface; 02, 2.0 or an empty answer
  // all mean the circular one.
  ReportObserver nobody;
  ReportObserver& reports = run.reportObserver != nullptr ? *run.reportObserver : nobody;
  if (run.job.surfaceType == "2") {
    StartGeneralSurface(run.console, run.job, run.sections, reports);
  }
  StartCircularSurface(run.console, run.job, run.circular, reports);
}

}  // namespace morv
