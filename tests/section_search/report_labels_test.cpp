// The labels of the report's own drawings, the map of k and the section with the lowest
// surfaces, painted as the report paints them: every one whole inside its picture, none over
// another.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "document/section_document.h"
#include "drawing/pictures.h"
#include "support/files.h"
#include "support/readable_labels.h"

namespace morv::test {
namespace {

#ifdef MORV_TEST_DRAWINGS

std::string Case(const char* name) {
  return ReadBytes(std::filesystem::path(MORV_SOURCE_DIR) / "docs" / name);
}

// Fredlund and Krahn's case 1 with its circle sought instead of given.
std::string Searched(std::string text) {
  const std::size_t surface = text.find("[[surface]]");
  text.replace(surface, text.find("[verification]") - surface,
               "[search]\nsurfaces = [\"circle\"]\n");
  return text;
}

TEST(ReportLabels, TheMapAndTheLowestSurfacesKeepEveryLabelWholeAndApart) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"Fredlund and Krahn, searched", Searched(Case("fredlund-krahn-1.toml"))},
      {"the README's example", Case("report-example.toml")},
      {"a dialogue slope searched",
       "C = 0.07\nL = 10\nH = 5\nYt = 18000\nf = 30\nc = 10000\n"
       "[search]\nb1 = [0, 8]\nb2 = [0, 8]\nR = [5, 30]\n"},
  };
  for (const auto& c : cases) {
    ReportSettings settings;
    settings.casePath = c.name;
    settings.threads = 4;
    const CalculationReport report = BuildCalculationReport(c.text, settings);
    int figures = 0;
    for (const ReportBlock& block : report.blocks) {
      if (block.kind != ReportBlock::Kind::Map && block.kind != ReportBlock::Kind::Section)
        continue;
      SCOPED_TRACE(std::string(c.name) + ": " + block.text);
      const draw::PictureTexts texts = ReportFigureTexts(block);
      ExpectReadable(texts);
      // Each axis of the map is numbered with its own ends.
      if (block.kind == ReportBlock::Kind::Map) {
        const auto shown = [&](double value) {
          char text[32];
          std::snprintf(text, sizeof text, "%.1f", value);
          return std::any_of(texts.boxes.begin(), texts.boxes.end(),
                             [&](const draw::TextBox& box) { return box.text == text; });
        };
        const CentreMapDrawing& map = block.map;
        for (const double end : {map.xFirst, map.xLast, map.zFirst, map.zLast})
          EXPECT_TRUE(shown(end)) << end;
      }
      ++figures;
    }
    EXPECT_GE(figures, 4) << c.name;
  }
}

// The section's figure is a drawing to scale that a reviewer can measure: its distances along
// the foot run over the whole ground and its elevations up the side over the ground's, in
// metres, with a scale bar, and each load says its value and kind.
TEST(ReportLabels, TheSectionsAxesCarryItsExtentAndTheLoadsTheirValues) {
  const struct {
    const char* name;
    std::string text;
    double xFirst, xLast, zLowest, zHighest;
    const char* load;  // nullptr: none
  } cases[] = {
      {"Fredlund and Krahn", Case("fredlund-krahn-1.toml"), 0, 42.5, 5, 15, nullptr},
      {"the README's section", Case("section-example.toml"), 0, 170, 0, 60, "q = 20 kPa (G1)"},
  };
  for (const auto& c : cases) {
    ReportSettings settings;
    settings.casePath = c.name;
    settings.threads = 4;
    const CalculationReport report = BuildCalculationReport(c.text, settings);
    const auto model =
        std::find_if(report.blocks.begin(), report.blocks.end(),
                     [](const ReportBlock& b) { return b.kind == ReportBlock::Kind::Section; });
    ASSERT_NE(model, report.blocks.end()) << c.name;
    const draw::PictureTexts texts = ReportFigureTexts(*model);
    // The numbers set in one row (the distances) and in one column (the elevations), each
    // the largest set of numbers whose tops, or right edges, lie within two pixels.
    std::vector<const draw::TextBox*> numbers;
    bool xName = false, zName = false, metres = false, load = c.load == nullptr;
    for (const draw::TextBox& box : texts.boxes) {
      xName = xName || box.text == "x (m)";
      zName = zName || box.text == "z (m)";
      metres = metres || (box.text.ends_with(" m") &&
                          box.text.find_first_not_of("0123456789. m") == std::string::npos);
      load = load || (c.load && box.text == c.load);
      char* end = nullptr;
      std::strtod(box.text.c_str(), &end);
      if (!box.text.empty() && *end == '\0') numbers.push_back(&box);
    }
    const auto most = [&](double draw::TextBox::*edge) {
      std::vector<double> best;
      for (const draw::TextBox* a : numbers) {
        std::vector<double> line;
        for (const draw::TextBox* b : numbers)
          if (std::abs(a->*edge - b->*edge) < 2) line.push_back(std::stod(b->text));
        if (line.size() > best.size()) best = line;
      }
      std::sort(best.begin(), best.end());
      return best;
    };
    const std::vector<double> xs = most(&draw::TextBox::top), zs = most(&draw::TextBox::right);
    ASSERT_GE(xs.size(), 4u) << c.name;
    ASSERT_GE(zs.size(), 3u) << c.name;
    const double xStep = xs[1] - xs[0], zStep = zs[1] - zs[0];
    EXPECT_LE(xs.front(), c.xFirst) << c.name;
    EXPECT_GE(xs.back(), c.xLast - xStep) << c.name;
    EXPECT_LE(zs.front(), c.zLowest) << c.name;
    EXPECT_GE(zs.back(), c.zHighest - zStep) << c.name;
    EXPECT_TRUE(xName && zName && metres) << c.name;
    EXPECT_TRUE(load) << c.name << ": " << c.load;
  }
}

#endif  // MORV_TEST_DRAWINGS

}  // namespace
}  // namespace morv::test
