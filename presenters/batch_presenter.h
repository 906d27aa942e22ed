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
std::unique_ptr<Presenter> MakeBatchPresenter(std::istream& input, std::ostream& output,
                                              std::string screensDirectory);

}  // namespace morv
