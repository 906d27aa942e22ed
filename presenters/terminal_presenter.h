#pragma once

#include <memory>
#include <string>

#include "console/presenter.h"

namespace morv {

// The page drawn on a text terminal of at least 80 x 25 cells, over ssh too. Returns
// nullptr, with the reason in `why`, when standard input and output are not both a
// terminal or the terminal refuses raw mode.
std::unique_ptr<Presenter> MakeTerminalPresenter(std::string& why);

}  // namespace morv
