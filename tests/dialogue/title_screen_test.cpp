#include <gtest/gtest.h>

#include <string>

#include "console/page.h"
#include "console/screen_picture.h"
#include "core/job_header.h"
#include "startup_run.h"

namespace morv {
namespace {

using test::RowOf;
using test::RunStartup;

const std::vector<std::string> kGeneralAnswers = {"archivio.txt", "Muro di sostegno", "0.08", "2"};

TEST(TitleScreen, TextStandsOnItsRowsWhenTheFirstPromptWaits) {
  const auto run = RunStartup(kGeneralAnswers);
  // Rows 1 to 25, trailing blanks left out.
  const std::vector<std::string> rows = {
      "",
      " " + std::string(kContactLine),
      "",
      "",
      " " + std::string(kCreditLine),
      " PROGRAMMA:MORV/STABILITA' DEI PENDII E FRONTI DI SCAVO",
      " Metodo Fellenius-Bishop delle Strisce",
      " " + std::string(79, '-'),
      " Il Programma \u00e8 limitato a n.7 sezioni (6 strisce).",
      "",
      " controllo dell'esattezza dei risultati.",
      " Si ringraziano quanti vorranno segnalare eventuali inesattezze o inconvenienti",
      " nell'uso di questo programma.",
      "",
      "",
      " Nome del File di Archivio.......................",
  };
  std::string expected;
  for (int row = 1; row <= 25; ++row)
    expected += (row <= static_cast<int>(rows.size()) ? rows[row - 1] : "") + "\n";
  EXPECT_EQ(run.screens.front(), expected);
  EXPECT_EQ(run.bellsBeforeFirstPrompt, 1);
}

TEST(TitleScreen, FourPromptsFollowOnRows16To19) {
  const auto run = RunStartup(kGeneralAnswers);
  ASSERT_GE(run.screens.size(), 4u);
  const std::string& lastPrompt = run.screens[3];
  EXPECT_EQ(RowOf(lastPrompt, 16),
            " Nome del File di Archivio.......................  archivio.txt");
  EXPECT_EQ(RowOf(lastPrompt, 17),
            " Descrizione del Lavoro..........................  Muro di sostegno");
  EXPECT_EQ(RowOf(lastPrompt, 18), " Coeff.Intensita'Sismica C (0.07-0.10)...........  0.08");
  EXPECT_EQ(RowOf(lastPrompt, 19), " 1=Sup. di scorrimento circolare; 2=Sup.qualsiasi");
}

// The band is drawn in colour 12 over pixel rows 0 to 52; the text written into it later
// wipes its cells to colour 0, which shows light grey once the background is set.
TEST(TitleScreen, RedBandWithTheContactLineCutIntoIt) {
  const auto run = RunStartup(kGeneralAnswers);
  ASSERT_TRUE(run.firstPage);
  const Page& page = *run.firstPage;
  EXPECT_EQ(page.Colour(0), EgaColour(7));
  for (int pixelX : {0, 5, 320, 639}) {
    SCOPED_TRACE(pixelX);
    EXPECT_EQ(page.Pixel(pixelX, 0), 12);
    EXPECT_EQ(page.Pixel(pixelX, 52), 12);
    EXPECT_EQ(page.Pixel(pixelX, 53), 0);
  }
  // Column 1 of row 2 takes no text and stays red; the contact line starts in column 2.
  EXPECT_EQ(page.Pixel(3, 20), 12);
  const int lastColumn = 1 + static_cast<int>(kContactLine.size());
  int background = 0, glyph = 0, other = 0;
  for (int pixelY = 14; pixelY < 28; ++pixelY) {
    for (int pixelX = 8; pixelX < 8 * lastColumn; ++pixelX) {
      const int colour = page.Pixel(pixelX, pixelY);
      (colour == 0 ? background : colour == 8 ? glyph : other)++;
    }
  }
  EXPECT_EQ(other, 0);
  EXPECT_GT(background, glyph);
  EXPECT_GT(glyph, 0);
  // Right of the contact line the band goes on.
  EXPECT_EQ(page.Pixel(8 * lastColumn + 4, 20), 12);
  // Text below the band is dark grey on light grey as well.
  EXPECT_EQ(page.CellAt(5, 2).colour, 8);
  EXPECT_EQ(page.CellAt(16, 2).colour, 8);
}

TEST(TitleScreen, CircularStartScreenHeadsTheCircularAnalysis) {
  const auto run = RunStartup({"archivio.txt", "Muro", "0.08", "1"});
  ASSERT_GE(run.screens.size(), 5u);
  // The first screen after the job data, whatever the analysis then asks.
  const std::string& start = run.screens[4];
  EXPECT_EQ(RowOf(start, 1), kCreditLine);
  EXPECT_EQ(RowOf(start, 2), test::kCircularTitle);
  EXPECT_EQ(RowOf(start, 3), std::string(80, '_'));
}

// Job data that make no sense are taken as typed: nothing is checked before the reports.
TEST(TitleScreen, JobDataAreKeptAsTypedAndTheWaterTableStartsAbsent) {
  const auto run = RunStartup({"  C:\\DATI\\PROVA\u00e8  ", "", "-3", "1"});
  EXPECT_EQ(run.job.archiveFileName, "C:\\DATI\\PROVA\x8a");
  EXPECT_EQ(run.job.jobDescription, "");
  EXPECT_EQ(run.job.seismicCoefficient, -3.0f);
  EXPECT_EQ(run.slices.h[0], 0.0f);
  for (int slot = 1; slot <= 7; ++slot) EXPECT_EQ(run.slices.h[slot], 1000.0f) << slot;
}

}  // namespace
}  // namespace morv
