// The labels of the report's own drawings, the map of k and the section with the lowest
// surfaces, painted as the report paints them: every one whole inside its picture, none over
// another.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "drawing/pictures.h"
#include "document/section_document.h"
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
      if (block.kind == ReportBlock::Kind::Section && block.section.surfaces.size() < 2) continue;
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
    EXPECT_GE(figures, 2) << c.name;
  }
}

#endif  // MORV_TEST_DRAWINGS

}  // namespace
}  // namespace morv::test
