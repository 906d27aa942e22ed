// The page keeps its cells exact at every call and makes its pixels only when they are read:
// a cell is intact exactly when no pixel of a later drawing fell in it, and the pixels read
// late are those that drawing at once would give.

#include "console/page.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace morv {
namespace {

struct Drawing {
  std::string what;
  std::function<void(Page&, Colour colour)> draw;
};

constexpr long double kTurn = 2 * std::numbers::pi_v<long double>;

std::vector<Drawing> Drawings() {
  return {
      // The bottom pixel row of the cell at row 1, column 5, one of the scattered ones.
      {"one pixel",
       [](Page& p, Colour c) {
         p.DrawLine({34, 13}, {34, 13}, c);
       }},
      {"long diagonal",
       [](Page& p, Colour c) {
         p.DrawLine({3, 340}, {630, 2}, c);
       }},
      {"steep line",
       [](Page& p, Colour c) {
         p.DrawLine({200, 0}, {215, 349}, c);
       }},
      {"from far off the page",
       [](Page& p, Colour c) {
         p.DrawLine({-1e9L, -3e8L}, {400, 200}, c);
       }},
      {"along the last pixel column",
       [](Page& p, Colour c) {
         p.DrawLine({639, -5}, {639, 400}, c);
       }},
      {"wholly off the page",
       [](Page& p, Colour c) {
         p.DrawLine({-5, -5}, {-50, 90}, c);
       }},
      {"outline",
       [](Page& p, Colour c) {
         p.DrawOutline({100, 100}, {37, 180}, c);
       }},
      {"fill over the edge",
       [](Page& p, Colour c) {
         p.Fill({600, 330}, {700, 400}, c);
       }},
      {"small circle",
       [](Page& p, Colour c) {
         p.DrawEllipse({320, 175}, 4, 3, 0, kTurn, c);
       }},
      {"circle around the page",
       [](Page& p, Colour c) {
         p.DrawEllipse({320, 175}, 400, 292, 0, kTurn, c);
       }},
      {"arc of a huge circle",
       [](Page& p, Colour c) {
         p.DrawEllipse({320, 5e5L}, 5e5L, 365234, 1.5L, 0.1L, c);
       }},
      {"arc in a corner",
       [](Page& p, Colour c) {
         p.DrawEllipse({0, 349}, 45, 33, 0, kTurn / 4, c);
       }},
  };
}

// Text in every cell, or in a sparse scatter of cells so that most drawings pass by all of
// them.
Page TextPage(bool everyCell) {
  Page page;
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      if (everyCell || (row * 7 + column * 3) % 11 == 0)
        page.PutGlyph(row, column, 'A', Colour::Yellow);
    }
  }
  return page;
}

bool CellHasInk(const Page& page, int row, int column) {
  for (int y = 0; y < kCellHeight; ++y) {
    for (int x = 0; x < kCellWidth; ++x) {
      if (page.Pixel((column - 1) * kCellWidth + x, (row - 1) * kCellHeight + y) != 0) return true;
    }
  }
  return false;
}

TEST(Page, ACellStaysIntactExactlyWhenNoPixelOfTheDrawingFallsInIt) {
  for (const Drawing& drawing : Drawings()) {
    for (bool everyCell : {true, false}) {
      SCOPED_TRACE(drawing.what + (everyCell ? ", text everywhere" : ", scattered text"));
      Page text = TextPage(everyCell);
      const Page written = text;
      drawing.draw(text, Colour::LightRed);
      Page alone;
      drawing.draw(alone, Colour::White);
      for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
          const bool wasIntact = written.CellAt(row, column).intact;
          ASSERT_EQ(text.CellAt(row, column).intact, wasIntact && !CellHasInk(alone, row, column))
              << "row " << row << ", column " << column;
        }
      }
    }
  }
}

TEST(Page, PixelsReadLateAreThePixelsReadAtEveryCall) {
  Page late, early;
  const auto both = [&](const std::function<void(Page&)>& call) {
    call(late);
    call(early);
    early.Pixels();
  };
  both([](Page& p) { p.Fill({0, 0}, {639, 349}, Colour::LightGrey); });
  both([](Page& p) { p.Clear(); });
  for (int column = 1; column <= kColumns; column += 3) {
    both([column](Page& p) {
      p.PutGlyph(24, column, static_cast<std::uint8_t>(column + 60), Colour::LightGreen);
    });
  }
  for (const Drawing& drawing : Drawings()) {
    both([&](Page& p) { drawing.draw(p, Colour::LightBlue); });
    both([](Page& p) { p.PutGlyph(12, 40, 'x', Colour::LightMagenta); });
    both([](Page& p) { p.ScrollUp(); });
  }
  const Page copied = late;
  for (int y = 0; y < kPageHeight; ++y) {
    for (int x = 0; x < kPageWidth; ++x) {
      ASSERT_EQ(late.Pixel(x, y), early.Pixel(x, y)) << x << ", " << y;
      ASSERT_EQ(copied.Pixel(x, y), early.Pixel(x, y)) << x << ", " << y;
    }
  }
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      ASSERT_EQ(late.CellAt(row, column).intact, early.CellAt(row, column).intact)
          << row << ", " << column;
    }
  }
}

}  // namespace
}  // namespace morv
