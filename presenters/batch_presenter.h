#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "console/presenter.h"

namespace morv {

// The batch mode: no display. Each line of the input is one entry (UTF-8, CR LF accepted); a
// wait for one key takes a whole line. With a screens directory it writes the page as
// NNNN.png and NNNN.txt at every wait and once more at the end. At the end it prints the
// text of the last screen on the output.
// A line of more than 64 KB ends the input there, with a message on standard error; SIGTERM
// and SIGHUP end a wait for the input at once.
// A screen that cannot be written is told on standard error and ends the run as the break key
// does; the program then ends with 73.
std::unique_ptr<Presenter> MakeBatchPresenter(std::istream& input, std::ostream& output,
                                              std::string screensDirectory);
// Whether a screen of this run could not be written.
bool BatchScreensLost();

}  // namespace morv
