#pragma once

// The screens of one trial circle, in the order a run goes through them. Each reads and
// changes run.circular; SolveFellenius ends the program unless another circle is wanted.

namespace morv {

struct Run;

// The four banner lines of the circular method, then its figure.
void ShowCircularHeader(Run& run);
void ReadTrialCircle(Run& run);
void BuildSlices(Run& run);
void ReviewSlices(Run& run);
// Returns only when the user asks for another trial circle, with the screen cleared.
void SolveFellenius(Run& run);

}  // namespace morv
