#pragma once

// The case file of `morv check`, in TOML: a cross-section (ground, soils, layers, water,
// loads, seismic action), the methods and slices of the analysis, and the surfaces to
// analyse; or, instead of the cross-section, the dialogue's slope with its trial circles.
// Every refusal names the file, the line and the column and gives the reason in Italian.

#include <optional>
#include <string>
#include <vector>

#include "case/case_error.h"
#include "core/circular_tables.h"
#include "design/verification.h"
#include "drawing/cover_data.h"
#include "section/section.h"

namespace morv {

// A trial circle of the dialogue's slope, as the dialogue types it.
struct DialogueCircle {
  float b1 = 0, b2 = 0, R = 0, n = 6;
};

// The dialogue's slope (the keys C L H Yt f c of `morv search`), each value the float the
// dialogue would hold after typing it.
struct DialogueSlopeCase {
  float C = 0, L = 0, H = 0, Yt = 0, fPrime = 0, c = 0;
  std::vector<DialogueCircle> circles;
};

// The design check a case asks for in its [verification] table, with the combinations it
// gives; the standard's refusals have been met when the case was read.
struct CaseVerification {
  design::VerificationRequest request;
  std::optional<section::Method> method;          // [verification] method: `morv check`'s choice
  std::vector<design::Combination> combinations;  // the static one first
  // The case's own seismic action, which only the plain check against `required` takes:
  // kh and kv of [seismic], or the dialogue's C as kh.
  double caseKh = 0, caseKv = 0;
  bool dialogueC = false;
};

// What the case's reader found that might be meant but often is a slip, with its place and
// its likely cause: every output says it beside the results.
struct CaseWarning {
  std::string kind;  // "layer_above_ground", "phi_in_radians", ...
  std::string text;  // "caso.toml:12:7: phi: ..."
};

struct SectionCase {
  std::string name;  // the file name, for the messages
  section::Model model;
  std::vector<section::Method> methods;
  int slices = 50;
  double required = 1.3;
  std::vector<section::Surface> surfaces;
  // Where each surface stands in the file, "line:column", for the messages of the analysis.
  std::vector<std::string> surfacePlaces;
  // Present when the case holds the dialogue's slope; `model` and `surfaces` then hold the
  // same slope and circles as a cross-section (in N, one soil, dry).
  std::optional<DialogueSlopeCase> dialogueSlope;
  // The `[project]` table, when the case has one, as it is written (its date empty when it
  // gives none).
  std::optional<ProjectCover> project;
  std::optional<CaseVerification> verification;
  std::vector<CaseWarning> warnings;
  // Where the water line and each load stand in the file, "NAME:LINE:COLUMN: ", for the
  // warnings the analysis finds.
  std::string waterPlace;
  std::vector<std::string> loadPlaces;
};

// Throws CaseError. Every surface has been sliced once with the case's slices, so a
// surface that does not meet the ground twice, has no mass or goes below the base is refused
// here with its place.
SectionCase ReadSectionCaseFile(const std::string& path);
// A search finds its own surfaces: for it the case may give none.
enum class Surfaces { Required, Optional };
SectionCase ReadSectionCaseText(const std::string& text, const std::string& name,
                                Surfaces surfaces = Surfaces::Required);

// The dialogue's slope as a cross-section, in N, one soil, dry, with C as kh: the crest's edge
// at x = 0, the toe at x = L, the ground running on `reach` metres beyond either; still to be
// built (section::BuildModel), which checks it.
section::Model DialogueSlopeModel(const DialogueSlopeCase& slope, double reach,
                                  const std::string& description);
// A circle of the dialogue, fitted to its ends (D and E known), in the frame of that model.
section::Circle DialogueCircleSurface(const TrialCircle& fitted, float H);

// The text of `morv check --help`: every key of the case file.
std::string SectionCaseKeys();
// The keys of [verification], which `morv check --help` and `morv search --help` both show.
std::string VerificationKeys();
// A help text with its lists filled in from the tables of methods and standards: @TITLES@,
// @METHODS@, @DEFAULT_METHODS@ and @STANDARDS@, a line made too long run on under its column.
std::string FilledHelp(const std::string& text);

}  // namespace morv
