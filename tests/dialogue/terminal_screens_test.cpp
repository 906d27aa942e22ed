// Every screen of both worked examples as the terminal pictures it: every written cell shows
// its character there as the batch mode's screen text does, so no text goes missing.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/ending.h"
#include "console/screen_picture.h"
#include "dialogue/run.h"
#include "dialogue/startup.h"
#include "presenters/terminal_picture.h"
#include "support/screen_text.h"
#include "support/scripted_presenter.h"
#include "support/temp_directory.h"
#include "text/cp437.h"

namespace morv::test {
namespace {

std::vector<std::string> Concatenate(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> lines;
  for (const auto& part : parts) lines.insert(lines.end(), part.begin(), part.end());
  return lines;
}

// The circular worked example, with slice 3 shown in the review panel and kept as it is.
std::vector<std::string> CircularAnswers() {
  return Concatenate({{"PENDIO.TXT", "Pendio di prova", "0.07", "1"},
                      {"10", "5", "18000", "30", "10000"},
                      {"2", "3", "12", "5"},
                      {"3", "", "", "", "", "", ""},
                      {"-1", "n"}});
}

// The general worked example with its water table.
std::vector<std::string> GeneralAnswers() {
  return Concatenate({{"BISHOP.TXT", "Verifica di prova", "0.07", "2", "5"},
                      {"1", "0", "10", "10", "", "20000", "30", "10000", "0"},
                      {"2", "5", "8", "4", "6", "20000", "30", "10000", "0"},
                      {"3", "10", "5", "1", "3", "20000", "30", "10000", "0"},
                      {"4", "15", "2", "1.5", "2", "20000", "30", "10000", "0"},
                      {"5", "18", "2", "2", "", "20000", "30", "10000", "0"},
                      {"0", "N", "N"}});
}

// The pages at every wait of a whole run, and the last one.
std::vector<Page> PagesOf(const std::vector<std::string>& answers) {
  ScriptedPresenter scripted(answers);
  scripted.keepPages = true;
  Console console(scripted);
  Run run(console);
  EXPECT_EQ(RunToEnd(console, [&] { RunMorv(run); }), 0);
  EXPECT_TRUE(scripted.AllTyped());
  std::vector<Page> pages = std::move(scripted.pages);
  pages.push_back(scripted.lastPage);
  return pages;
}

class TerminalScreens : public TempWorkingDirectoryTest {};

TEST_F(TerminalScreens, EveryWrittenCellShowsItsCharacter) {
  for (const auto& [what, answers] :
       {std::pair{"circular", CircularAnswers()}, std::pair{"general", GeneralAnswers()}}) {
    const std::vector<Page> pages = PagesOf(answers);
    for (std::size_t screen = 0; screen < pages.size(); ++screen) {
      const Page& page = pages[screen];
      for (const CellGlyphs glyphs : {CellGlyphs::Braille, CellGlyphs::Sextant}) {
        const TerminalFrame frame = DrawFrame(page, glyphs);
        for (int row = 1; row <= kRows; ++row) {
          std::u32string expected, shown;
          for (int column = 1; column <= kColumns; ++column) {
            const Cell& cell = page.CellAt(row, column);
            // What the screen text holds at a written cell, blanks included: a line of a
            // figure drawn across it later is not shown there.
            const bool blank =
                cell.character == ' ' || cell.character == 0 || cell.character == 255;
            expected += !cell.written ? U'.' : blank ? U' ' : UnicodeOf(cell.character);
            shown += cell.written ? frame[(row - 1) * kColumns + column - 1].glyph : U'.';
          }
          ASSERT_TRUE(shown == expected)
              << what << " screen " << screen + 1 << " row " << row << ":\n"
              << Rows(GridText(page)).at(row - 1);
        }
      }
    }
  }
}

}  // namespace
}  // namespace morv::test
