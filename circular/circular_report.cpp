/*
 * Writes the calculation report of one solved trial circle as pages of Italian text appended to
 * the job's archive. WriteCircularReport opens and closes a single ReportChannel, and the page
 * writers share it and fill it strictly in page order. The full form puts the cover, the scheme
 * and the hypotheses before the slice data and the results; the short form has just these last
 * two. The slices, forces and sums must already be in the analysis, which is read here and not
 * changed.
 */
#include "circular/circular_report.h"

#include <string_view>

#include "archive/report_channel.h"
#include "console/writers.h"
#include "core/circular_tables.h"
#include "core/job_header.h"
#include "core/real.h"
#include "core/shown_values.h"
#include "report/page_frame.h"
#include "report/report_text.h"

// The calculation report of one trial circle of the circular method.

namespace morv {

namespace {

// The fourth argument of StartPage is the page number, 1 here and up to 4 for the results. The
// page ends with its own break because WriteHypotheses starts the next one without writing any.
void WriteScheme(ReportChannel& channel, const JobHeader& job) {
  StartPage(channel, job, 3, 1, "S C H E M A   D I   C A L C O L O");
  WriteLine(channel, "");
  WriteLine(channel, "Si fa riferimento allo schema di calcolo riportato in figura");
  WritePageBreak(channel);
}

void WriteHypotheses(ReportChannel& channel, const JobHeader& job) {
  StartPage(channel, job, 2, 2, "I P O T E S I   D I   C A L C O L O");
  WriteLines(channel,
             {"", "      Il programma calcola la stabilita'del pendio con il metodo delle strisce",
              "di Fellenius, nell'ipotesi che l'instabilita'per slittamento possa avvenire",
              "secondo una superficie di scorrimento cilindrica a generatrici orizzontali.",
              "Trattandosi di superficie circolare di raggio R l'equilibrio si puo'esprimere",
              "sia in termini di forze che momenti R*F; le forze mutue lungo i lati verticali",
              "delle strisce si ritengono parallele al segmento di base. ",
              "      Le forze o momenti di scorrimento dovuti al peso di terreno vengono",
              "calcolate in forma generale, prudenzialmente, dalla somma dei termini:",
              "contenenti Yt=il peso/vol del terreno, q=il carico esterno, F(C(q,Yt))= forze",
              "di azione sismica.", "",
              "      A queste si oppogono le forze o momenti resistenti dovuti alle forze di",
              "attrito e coesive sulla superficie cilindrica, in forma generale somma di:", "",
              "       R dX { c/cos(i) + [ q*cos(i) + Yt*z*cos(i) - Ya*u/cos(i) ] tang(f') }", "",
              "dove:", ""});
  // In the body of this page only the seismic coefficient comes from the job. The text around it
  // is fixed, so it has to be edited by hand if the method of calculation changes.
  WriteLabelled(channel, " C     = Coeff. di intensita' sismica = ", job.seismicCoefficient);
  WriteLines(channel,
             {" i     = angolo di pendenza della superficie di scorrimento",
              " f'    = angolo di attrito interno", "Yt     = peso/volume del terreno saturo",
              "Ya     = peso/volume dell'acqua (1000*9.81 N/m3)",
              " c     = coesione interna (cu-non drenata)", " q     = carico esterno ripartito",
              " z     = altezza della striscia rispetto al cerchio di scorrimento",
              " h     = profondita' della falda dal piano di campagna",
              " u     = z-h: quota della falda dalla sup. del cerchio di scorrimento", "",
              "Il calcolo viene seguito con strisce di profondita'di 1 metro"});
}

// L and H belong to the slope, which is read once per run, so they repeat in the report of each
// further circle; b1, b2, the radius and the slices are those of the current circle.
void WriteData(ReportChannel& channel, const JobHeader& job, const CircularAnalysis& analysis) {
  const SliceTable& slices = analysis.slices;
  StartPage(channel, job, 2, 3, kCircularDataTitle);
  WriteLines(channel, {"", "", "Nel caso in esame si verifica per:", ""});
  WriteLabelled(channel,
                "Lunghezza del pendio ............................  L = ", analysis.slope.L);
  WriteLabelled(channel,
                "Dislivello del pendio............................  H = ", analysis.slope.H);
  WriteLabelled(channel,
                "Posizione cerchio scorrimento da testa pendio.... b1 = ", analysis.circle.b1);
  WriteLabelled(channel,
                "Posizione cerchio scorrimento da piede pendio.... b2 = ", analysis.circle.b2);
  WriteLabelled(channel,
                "Raggio del Cerchio di Scorrimento................  r = ", analysis.circle.R);
  WriteLines(channel,
             {"", "Avendo:",
              "Striscia  Asc.x  Ord.y       z       h      Yt       f'      i       c       q",
              "            m      m         m       m    N/m3   gradi   gradi    N/m2     N/m"});
  // Slices are numbered from 1 and Slot turns the number into an array index, so the table starts
  // at slice 1 and leaves out slot 0. The float counter stops at the last number not above n.
  for (float j = 1; j <= slices.n; j = NextNumber(j)) {
    const int slot = Slot(j);
    // Ten fields take ten values in the order of the column heads above, so a new column needs a
    // change in all three places. The table holds f' and i in radians while the heads say degrees,
    // hence the two Reported calls. The h field has four digits before the point, which lets a
    // slice without a water table print its 1000 as 1000.00.
    WriteUsingLine(channel,
                   " ###     ###.## ###.##  ###.## ####.##  ######  ###.##  ###.## ####### #######",
                   {j, slices.X[slot], slices.Y[slot], slices.z[slot], slices.h[slot],
                    slices.Yt[slot], ReportedFrictionAngle(slices.fPrime[slot]),
                    ReportedSliceInclination(slices.i[slot]), slices.c[slot], slices.q[slot]});
  }
}

void WriteResults(ReportChannel& channel, const JobHeader& job, const SliceTable& slices) {
  StartPage(channel, job, 2, 4, "R I S U L T A T I ");
  WriteLines(channel,
             {"", "Applicando il procedimento indicato, si ottengono i seguenti risultati:", "",
              "Fs  = forza di scorrimento", "Fr  = forza resistente", "",
              "Striscia      dx(m)          Fs(N)          Fr(N)"});
  // The dx column repeats one value, since all slices share the width dX; only the two forces
  // differ from row to row.
  for (float j = 1; j <= slices.n; j = NextNumber(j)) {
    const int slot = Slot(j);
    WriteUsingLine(channel, "  ###        ###.##     ##########    ###########",
                   {j, slices.dX, slices.Fs[slot], slices.Fr[slot]});
  }
  WriteLines(channel, {"", "e sommando:", ""});
  // WriteText leaves the line open, so the sum that follows lands beside its label.
  WriteText(channel, "Forza motrice .............. ");
  WriteUsingLine(channel, "##########  N", {slices.sumFs});
  WriteText(channel, "Forza resistente ........... ");
  WriteUsingLine(channel, "##########  N", {slices.sumFr});
  WriteLines(channel, {"", "", "pertanto risulta:", ""});
  // The resisting sum goes first and the driving sum second. Both are floats, so swapping them
  // would still compile. With 1300 N resisting and 1000 N driving the coefficient is 1.3, just the
  // admissible value.
  WriteCoefficientAndVerdict(channel, slices.sumFr, slices.sumFs);
}

}  // namespace

// SolveFellenius calls this only when a coefficient could be computed, so the driving sum is
// usable here. It marks the full report as written right after the return, which is what lets the
// next circle use the short form.
void WriteCircularReport(const JobHeader& job, const CircularAnalysis& analysis,
                         CircularReportPages pages) {
  ReportChannel channel;
  channel.OpenAppend(job.archiveFileName);
  if (pages == CircularReportPages::Full) {
    WriteCover(channel, job);
    WriteScheme(channel, job);
    WriteHypotheses(channel, job);
  }
  // This break serves both forms: after a full start it ends the hypotheses page, and in the short
  // form it separates the new data page from what the archive already holds.
  WritePageBreak(channel);
  WriteData(channel, job, analysis);
  WritePageBreak(channel);
  WriteResults(channel, job, analysis.slices);
  channel.CloseChannel();
}

}  // namespace morv
