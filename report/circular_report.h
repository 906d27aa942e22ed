#pragma once

namespace morv {

struct Run;

// Appends the report of the trial circle just solved to the archive file: the cover and
// pages 1 to 4 for the first circle of a run, pages 3 and 4 after a "yes" to another circle.
void WriteCircularReport(const Run& run);

}  // namespace morv
