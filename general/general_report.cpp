#include "general/general_report.h"

#include "archive/report_channel.h"
#include "console/writers.h"
#include "core/job_header.h"
#include "core/real.h"
#include "core/section_table.h"
#include "core/shown_values.h"
#include "report/page_frame.h"
#include "report/report_text.h"

namespace morv {
namespace {

// Every page of this report leaves three empty lines under its heading.
constexpr int kLinesUnderHeading = 3;

void WriteScheme(ReportChannel& channel, const JobHeader& job) {
  StartPage(channel, job, kLinesUnderHeading, 1, "S C H E M A   D I   C A L C O L O");
  WriteLines(channel, {"", "Si fa riferimento allo schema di calcolo riportato in figura"});
  WritePageBreak(channel);
}

void WriteHypotheses(ReportChannel& channel, const JobHeader& job) {
  StartPage(channel, job, kLinesUnderHeading, 2, "I P O T E S I   D I   C A L C O L O");
  WriteLines(channel,
             {"", "      Il programma calcola la stabilita' del pendio con il metodo delle",
              "strisce, nell'ipotesi che l'instabilita'per slittamento possa avvenire",
              "secondo la superficie di scorrimento a generatrici orizzontali definita.", "",
              "      Le forze di scorrimento dovute al peso di terreno vengono",
              "calcolate in forma generale, prudenzialmente, dalla somma dei termini:",
              "contenenti Yt=il peso/vol del terreno, q=il carico esterno, F(C(q,Yt))= forze",
              "di azione sismica.", "",
              "      A queste si oppogono le forze resistenti dovute alle forze di attrito e",
              "coesive sulla superficie di scorrimento, in forma generale somma dei termini:", "",
              "                  dX { c +[q + Yt*z - Ya*u ] tang(f') }/A ", "", "dove:", "",
              " A     = cos(i) [ 1 + tan(i)*tan(f')/k ]", ""});
  WriteLabelled(channel, " C     = Coeff. di intensita'sismica = ", job.seismicCoefficient);
  WriteLines(channel,
             {" i     = angolo di pendenza della superficie di scorrimento",
              " f'    = angolo di attrito interno", "Yt     = peso/volume del terreno saturo",
              "Ya     = peso/volume dell'acqua (1000*9.81 N/m3)",
              " c     = coesione interna (cu-non drenata)", " q     = carico esterno ripartito",
              " z     = altezza della sezione rispetto alla sup. di scorrimento",
              " u     = quota della falda dalla sup. di scorrimento",
              " k     = coefficiente di sicurezza cercato", "",
              "Il calcolo viene seguito con strisce di profondita'di 1 metro.",
              "Il procedimento prevede iterazioni fino alla convergenza di k."});
  WritePageBreak(channel);
}

// The inclination under strip n; the last section closes no strip.
float InclinationInDegrees(float n, const SectionTable& t) {
  if (!IsStrip(n, t)) return 0;
  return ReportedStripInclination(t.i[Slot(n)]);
}

void WriteSectionRows(ReportChannel& channel, const SectionTable& t) {
  for (float n = 1; IsSection(n, t); n = NextNumber(n)) {
    const int s = Slot(n);
    WriteUsingLine(channel,
                   " ###   ###.##  ###.## ###.## ###.##  ######  ###.##  ###.## ####### ########",
                   {n, t.X[s], t.za[s], t.zb[s], t.zu[s], t.Yt[s], t.fPrime[s],
                    InclinationInDegrees(n, t), t.c[s], t.q[s]});
  }
}

void WriteData(ReportChannel& channel, const JobHeader& job, const SectionTable& t) {
  StartPage(channel, job, kLinesUnderHeading, 3, kGeneralDataTitle);
  WriteLines(channel,
             {"", "Nel caso in esame si verifica per:", "",
              " X     = posizione della sezione nel sistema di riferimento",
              "za     = quota del piano di campagna nel sistema di riferimento",
              "zb     = quota della superficie di scorrimento nel sistema di riferimento",
              "zu     = quota della falda nel sistema di riferimento",
              " z     = za-zb: altezza del terreno dalla sup. di scorrimento",
              " u     = zu-zb: altezza della falda dalla sup. di scorrimento", "",
              "Sezione     X      za     zb     zu      Yt       f'      i       c        q",
              "            m       m      m      m    N/m3   gradi   gradi    N/m2      N/m"});
  WriteSectionRows(channel, t);
  WritePageBreak(channel);
}

void WriteStripRows(ReportChannel& channel, const SectionTable& t) {
  for (float n = 1; IsStrip(n, t); n = NextNumber(n)) {
    const int s = Slot(n);
    const float next = NextNumber(n);
    const float width = Store(Ext(t.X[Slot(next)]) - t.X[s]);
    WriteUsingLine(channel, "### ###      ###.##    ###########    ###########",
                   {n, next, width, t.Fs[s], t.Fr[s]});
  }
}

void WriteResults(ReportChannel& channel, const JobHeader& job, const SectionTable& t) {
  StartPage(channel, job, kLinesUnderHeading, 4, "R I S U L T A T I ");
  WriteLines(channel,
             {"", "Applicando il procedimento indicato, si ottengono i seguenti risultati:", "",
              "Fs  = forza di scorrimento per la striscia tra le sez.n-n+1",
              "Fr  = forza resistente per la striscia tra le sez.n-n+1", "",
              "Striscia      dx(m)          Fs(N)          Fr(N)"});
  WriteStripRows(channel, t);
  WriteLines(channel, {"", "e sommando:", ""});
  WriteText(channel, "Forza motrice ................. ");
  WriteUsingLine(channel, "##########  N", {t.sumFs});
  WriteText(channel, "Forza resistente .............. ");
  WriteUsingLine(channel, "##########  N", {t.sumFr});
  WriteLines(channel, {"", "pertanto risulta:", ""});
  WriteCoefficientAndVerdict(channel, t.sumFr, t.sumFs);
}

}  // namespace

void WriteGeneralReport(const JobHeader& job, const SectionTable& sections) {
  ReportChannel channel;
  channel.OpenAppend(job.archiveFileName);
  WriteCover(channel, job);
  WriteScheme(channel, job);
  WriteHypotheses(channel, job);
  WriteData(channel, job, sections);
  WriteResults(channel, job, sections);
  channel.CloseChannel();
}

}  // namespace morv
