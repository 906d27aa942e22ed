#include "presenters/terminal_screen.h"

#include <gtest/gtest.h>

namespace morv {
namespace {

constexpr Rgb kGrey{170, 170, 170};
constexpr Rgb kRed{255, 85, 85};

TerminalFrame BlankFrame() {
  return TerminalFrame(kRows * kColumns, TerminalCell{U' ', kGrey, kGrey});
}

TerminalCell& At(TerminalFrame& frame, int row, int column) {
  return frame[(row - 1) * kColumns + column - 1];
}

TEST(FrameUpdate, SendsNothingForAnUnchangedFrame) {
  TerminalFrame frame = BlankFrame();
  EXPECT_EQ(FrameUpdate(&frame, frame, GridPlace{1, 1}, ColourDepth::Palette256), "");
}

TEST(FrameUpdate, SendsOnlyTheChangedCellsWithOneMovePerRun) {
  TerminalFrame before = BlankFrame();
  TerminalFrame after = before;
  At(after, 16, 3) = TerminalCell{U'O', kRed, kGrey};
  At(after, 16, 4) = TerminalCell{U'k', kRed, kGrey};
  At(after, 16, 5) = TerminalCell{U'\u2800' + 0xff, kGrey, kRed};
  At(after, 20, 80) = TerminalCell{U'x', kRed, kGrey};
  // The grid stands two rows down and ten columns in on the terminal.
  EXPECT_EQ(FrameUpdate(&before, after, GridPlace{3, 11}, ColourDepth::Palette256),
            "\x1b[18;13H\x1b[38;5;203;48;5;248mOk"
            "\x1b[38;5;248;48;5;203m\xe2\xa3\xbf"
            "\x1b[22;90H\x1b[38;5;203;48;5;248mx\x1b[0m");
}

TEST(FrameUpdate, ARunDoesNotWrapIntoTheNextRow) {
  TerminalFrame before = BlankFrame();
  TerminalFrame after = before;
  At(after, 1, 80).glyph = U'a';
  At(after, 2, 1).glyph = U'b';
  EXPECT_EQ(FrameUpdate(&before, after, GridPlace{1, 1}, ColourDepth::Palette256),
            "\x1b[1;80H\x1b[38;5;248;48;5;248ma\x1b[2;1Hb\x1b[0m");
}

TEST(FrameUpdate, WithoutAPreviousFrameEveryCellIsSent) {
  TerminalFrame frame = BlankFrame();
  std::string update = FrameUpdate(nullptr, frame, GridPlace{1, 1}, ColourDepth::TrueColour);
  EXPECT_EQ(std::count(update.begin(), update.end(), ' '), kRows * kColumns);
  EXPECT_EQ(std::count(update.begin(), update.end(), 'H'), kRows);  // one move per row
}

}  // namespace
}  // namespace morv
