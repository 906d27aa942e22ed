#pragma once

namespace morv {

class Console;
struct JobHeader;
class ReportObserver;
struct SectionTable;

// The general slip surface analysis, from the section input on. It never returns.
[[noreturn]] void StartGeneralSurface(Console& console, const JobHeader& job,
                                      SectionTable& sections, ReportObserver& reports);

// The screen every step of the general analysis starts from: the header lines and the
// figure, with the cursor left at row 16, column 1.
void ShowGeneralHeader(Console& console);
// The schematic figure of the general method.
void DrawGeneralFigure(Console& console);

// The iteration on k with its screens, the results and the two questions. It returns when
// the dialogue goes back to the section input: after an "S" to either question, or after an
// iteration that could not finish. Every other way ends the program.
void SolveBishop(Console& console, const JobHeader& job, SectionTable& sections,
                 ReportObserver& reports);

}  // namespace morv
