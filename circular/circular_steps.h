#pragma once

// The screens of one trial circle, in the order a run goes through them. Each reads and
// changes only what it is given; SolveFellenius ends the program unless another circle is
// wanted.

namespace morv {

class Console;
struct CircularAnalysis;
struct CircularState;
struct JobHeader;
class ReportObserver;
struct SliceTable;
struct SlopeGeometry;
struct TrialCircle;

// The four banner lines of the circular method, then its figure.
void ShowCircularHeader(Console& console);
void ReadTrialCircle(Console& console, TrialCircle& circle, const SlopeGeometry& slope);
void BuildSlices(Console& console, CircularAnalysis& analysis);
void ReviewSlices(Console& console, SliceTable& slices);
// Returns only when the user asks for another trial circle, with the screen cleared.
void SolveFellenius(Console& console, const JobHeader& job, CircularState& state,
                    ReportObserver& reports);

}  // namespace morv
