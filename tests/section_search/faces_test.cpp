// The faces of a section searched: both where the ground has two (an embankment), each shown
// apart with the verdict on the worse one, or the one the case names.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "analysis/section_search.h"
#include "core/parallel.h"

namespace morv {
namespace {

using namespace section;

// An embankment 15 m high: its right face (1 in 1.07) much steeper than its left (1 in 2).
constexpr const char* kEmbankment = R"(units = "kN"
ground = [[0, 0], [30, 15], [36, 15], [52, 0], [70, 0]]
[analysis]
slices = 40
methods = ["bishop", "spencer"]
[[soil]]
name = "rilevato"
gamma = 20
c = 10
phi = 30
[[layer]]
soil = "rilevato"
)";

// The same embankment mirrored about x = 0.
constexpr const char* kMirrored = R"(units = "kN"
ground = [[-70, 0], [-52, 0], [-36, 15], [-30, 15], [0, 0]]
[analysis]
slices = 40
methods = ["bishop", "spencer"]
[[soil]]
name = "rilevato"
gamma = 20
c = 10
phi = 30
[[layer]]
soil = "rilevato"
)";

SectionSearchOutcome Search(const std::string& text, const std::string& search) {
  return RunSectionSearch(ReadSectionSearchText(text + "[search]\n" + search, "argine.toml"),
                          DefaultThreadCount(), nullptr);
}

double LeastK(const KindSearch& kind) { return kind.lowest.empty() ? NAN : kind.lowest.front().k; }

TEST(SearchedFaces, BothFacesOfAnEmbankmentEachApartTheWorseOneVerified) {
  const SectionSearchOutcome right = Search(kEmbankment, "grid = [15, 15, 15]\n");
  ASSERT_TRUE(right.otherFace);
  EXPECT_EQ(right.limits.facing, 1);
  EXPECT_EQ(right.otherFace->facing, -1);
  // The steeper face governs, by both kinds.
  EXPECT_LT(LeastK(right.circles), LeastK(right.otherFace->circles));
  EXPECT_LT(LeastK(right.polylines), LeastK(right.otherFace->polylines));
  // Each face's critical surfaces slide down that face.
  EXPECT_EQ(right.circles.critical->sliced.direction, 1);
  EXPECT_EQ(right.otherFace->polylines.critical->sliced.direction, -1);
  // Mirrored, the same faces are found, turned.
  const SectionSearchOutcome left = Search(kMirrored, "grid = [15, 15, 15]\n");
  ASSERT_TRUE(left.otherFace);
  EXPECT_EQ(left.limits.facing, -1);
  for (const auto& [a, b] :
       {std::pair{&right.circles, &left.circles}, std::pair{&right.polylines, &left.polylines},
        std::pair{&right.otherFace->circles, &left.otherFace->circles},
        std::pair{&right.otherFace->polylines, &left.otherFace->polylines}})
    EXPECT_NEAR(LeastK(*a), LeastK(*b), 2e-4 * LeastK(*a));
}

TEST(SearchedFaces, TheFaceNamedIsTheOneSearched) {
  const SectionSearchOutcome both = Search(kEmbankment, "grid = [15, 15, 15]\n");
  ASSERT_TRUE(both.otherFace);
  const struct {
    const char* face;
    int facing;
    const FaceSearch* same;  // the face of the search of both that it repeats; null: the first
  } cases[] = {{"left", -1, &*both.otherFace}, {"right", 1, nullptr}};
  for (const auto& c : cases) {
    const SectionSearchOutcome one =
        Search(kEmbankment, "grid = [15, 15, 15]\nface = \"" + std::string(c.face) + "\"\n");
    EXPECT_FALSE(one.otherFace) << c.face;
    EXPECT_EQ(one.limits.facing, c.facing) << c.face;
    const KindSearch& circles = c.same ? c.same->circles : both.circles;
    const KindSearch& polylines = c.same ? c.same->polylines : both.polylines;
    EXPECT_EQ(LeastK(one.circles), LeastK(circles)) << c.face;
    EXPECT_EQ(LeastK(one.polylines), LeastK(polylines)) << c.face;
  }
  // A section of one face is searched on it alone.
  const SectionSearchOutcome single = Search(
      "units = \"kN\"\nground = [[0, 15], [15, 15], [35, 5], [42.5, 5]]\n[[soil]]\nname = \"t\"\n"
      "gamma = 20\nc = 25\nphi = 20\n[[layer]]\nsoil = \"t\"\n",
      "grid = [9, 9, 9]\nsurfaces = [\"circle\"]\n");
  EXPECT_FALSE(single.otherFace);
}

TEST(SearchedFaces, AFaceIsNamedByItsWordAndNotBesideBothRanges) {
  const struct {
    std::string search, message;
  } cases[] = {
      {"face = \"up\"\n", "face: vale \"left\""},
      {"face = \"left\"\nentry = [0, 20]\nexit = [20, 40]\n",
       "face: con entry ed exit il versante e' quello che danno i due intervalli"},
  };
  for (const auto& c : cases) {
    try {
      ReadSectionSearchText(std::string(kEmbankment) + "[search]\n" + c.search, "argine.toml");
      ADD_FAILURE() << c.search;
    } catch (const std::exception& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace morv
