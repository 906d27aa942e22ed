#include "drawing/contour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace morv::draw {
namespace {

std::vector<float> Grid(int columns, int rows, float (*value)(int column, int row)) {
  std::vector<float> values;
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column) values.push_back(value(column, row));
  return values;
}

double DistanceFromCentre(const GridPoint& point) {
  return std::hypot(point.column - 4, point.row - 4);
}

// On a cone the line of a level is a circle; interpolation along the edges puts every end of
// a segment on the cone's own value within the error of a straight chord.
TEST(ContourTest, ACircleAroundTheLeastValue) {
  const auto cone = [](int column, int row) {
    return static_cast<float>(std::hypot(column - 4.0, row - 4.0));
  };
  const std::vector<GridSegment> segments = ContourSegments(Grid(9, 9, cone), 9, 9, 2.5);
  ASSERT_GE(segments.size(), 12u);
  double turn = 0;
  for (const GridSegment& segment : segments) {
    EXPECT_NEAR(DistanceFromCentre(segment.from), 2.5, 0.15);
    EXPECT_NEAR(DistanceFromCentre(segment.to), 2.5, 0.15);
    turn += std::fabs(std::remainder(std::atan2(segment.to.row - 4, segment.to.column - 4) -
                                         std::atan2(segment.from.row - 4, segment.from.column - 4),
                                     2 * M_PI));
  }
  // Closed, with no piece twice: the segments together go once around the centre.
  EXPECT_NEAR(turn, 2 * M_PI, 1e-9);
}

TEST(ContourTest, LevelsOutsideTheValuesAndMissingCornersGiveNoLine) {
  const auto ramp = [](int column, int) { return static_cast<float>(column); };
  EXPECT_TRUE(ContourSegments(Grid(4, 3, ramp), 4, 3, 7).empty());
  EXPECT_TRUE(ContourSegments(Grid(4, 3, ramp), 4, 3, -1).empty());
  EXPECT_EQ(ContourSegments(Grid(4, 3, ramp), 4, 3, 1.5).size(), 2u);
  std::vector<float> withHole = Grid(4, 3, ramp);
  withHole[1 * 4 + 1] = NAN;  // a corner of the two cells of the line's first row
  const std::vector<GridSegment> segments = ContourSegments(withHole, 4, 3, 1.5);
  EXPECT_TRUE(segments.empty());
}

// A saddle: two high corners facing each other. The mean of the cell decides whether they
// are joined, so the two segments never cross.
TEST(ContourTest, SaddleIsSettledByTheMeanOfItsCorners) {
  const struct {
    float topLeft, topRight, bottomLeft, bottomRight;
    double endColumn;  // where the segment from the top edge ends: 1 the right edge, 0 the left
  } cases[] = {
      {2, 0, 0, 2, 1},  // mean 1 above 0.9: the high corners are joined, the low cut off
      {1, 0, 0, 1, 0},  // mean 0.5 below 0.9: each high corner cut off on its own
  };
  for (const auto& row : cases) {
    const std::vector<float> values = {row.topLeft, row.topRight, row.bottomLeft, row.bottomRight};
    const std::vector<GridSegment> segments = ContourSegments(values, 2, 2, 0.9);
    ASSERT_EQ(segments.size(), 2u);
    const GridSegment& top = segments[0].from.row == 0 ? segments[0] : segments[1];
    EXPECT_EQ(top.to.column, row.endColumn) << "corners " << row.topLeft << " " << row.topRight;
  }
}

}  // namespace
}  // namespace morv::draw
