#pragma once

// The case of a search on a cross-section: the case file of the analysis of given surfaces,
// with a [search] table that says which surfaces to look for, where and how to rank them.

#include <cstdint>
#include <optional>
#include <string>

#include "case/probability_case.h"
#include "case/section_case.h"
#include "section/critical/ranking.h"

namespace morv {

// What ranks the non-circular surfaces: the method of the search, or the 1988 dialogue's own
// Bishop on the surface written as its sections (at most 7), for a user who must hand in its
// report.
enum class Ranking { Method, Dialogue };

// Which face of the section is searched: the one whose ground falls towards -x, the one
// falling towards +x, or both.
enum class FaceKey { Left, Right, Both };

struct SectionSearchKeys {
  bool circles = true, polylines = true;
  std::optional<section::Method> method;  // empty: Bishop for circles, Spencer for polylines
  std::optional<section::Range> entry, exit;
  std::optional<double> lowest;
  int vertices = 7;
  std::uint64_t seed = 1;
  Ranking rank = Ranking::Method;
  std::string archive = "archivio.txt";  // the archive that the replayed dialogue writes
  // Points of the grid of circles: centres along x and z, and tangent levels.
  int gridX = 40, gridZ = 40, gridLevels = 40;
  // The kinematic limits of the non-circular surfaces.
  section::PolylineRules rules;
  // The least mass a surface must slide.
  section::MassFilters filters;
  // Empty: both faces where the ground has two and no range is given, otherwise the one the
  // ranges or the ground's ends give.
  std::optional<FaceKey> face;
};

struct SectionSearchCase {
  SectionCase section;
  SectionSearchKeys search;
  // The probabilistic analysis, when the case has a [probability] table.
  std::optional<ProbabilityKeys> probability;
};

// Throws CaseError with the file, the line and the column.
SectionSearchCase ReadSectionSearchText(const std::string& text, const std::string& name);

// The text of the [search] keys for `morv search --help`.
std::string SearchKeysHelp();

}  // namespace morv
