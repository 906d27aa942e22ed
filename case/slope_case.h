#pragma once

// The case file of a search, in TOML: the slope with the symbols of the dialogue as keys and
// an optional [search] table with the ranges, the slices and what the review gives them.
// Every number is read as the dialogue reads a typed number: its shortest decimal text,
// through the dialogue's own parser, so each value is the float the dialogue would hold.

#include <optional>
#include <string>

#include "case/case_error.h"
#include "case/section_case.h"
#include "drawing/cover_data.h"
#include "slope_search/circle_evaluation.h"
#include "slope_search/critical_circle.h"

namespace morv {

// A number of the case as it is typed into the dialogue, with the value read from it.
struct TypedNumber {
  std::string text;
  float value = 0;
};

// A value as a text to type into the dialogue, with the float the dialogue reads from it:
// the shortest decimal text of the value, or, where the dialogue's parser reads that text as
// a neighbouring float, that float, which is then the value the search must use.
TypedNumber TypedFromValue(float value);

struct SearchCase {
  std::string description;  // the job description, UTF-8
  std::string archive;      // the archive that the replayed dialogue writes
  TypedNumber C, L, H, Yt, fPrime, c;
  TypedNumber n, h, q;
  SearchSpace space;
  std::optional<ProjectCover> project;  // the case's `[project]` table, as written
  // [verification]: its combinations hold the static one and at most one seismic case with
  // kh alone.
  std::optional<CaseVerification> verification;

  SearchSlope Slope() const;
  // The same case with the design values of a combination of [verification] in place of f',
  // c and C, each as typed.
  SearchCase Design(const design::Combination& combination) const;
};

// The default ranges, in metres, for a slope of L and H: b1 and b2 from 0 to B and R from 0
// to 5 B, where B is L + 2 H rounded up to whole metres (at least 1).
struct DefaultRanges {
  float b1Low, b1High, b2Low, b2High, RLow, RHigh;
};
DefaultRanges DefaultRangesFor(float L, float H);

// Why the dialogue would not read `text` back as it stands when it is typed as an answer (a
// second line, a character its code page lacks, quotes it cannot hold, more than 255
// characters), or nothing. A description may keep characters that the dialogue leaves out of
// its report, which the dialogue reads without them.
enum class MissingCharacters { Refused, Dropped };
std::string DialogueTextRefusal(const std::string& text,
                                MissingCharacters missing = MissingCharacters::Refused);

// Throws CaseError.
SearchCase ReadCaseFile(const std::string& path);
SearchCase ReadCaseText(const std::string& text, const std::string& name);

}  // namespace morv
