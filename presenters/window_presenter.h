#pragma once

#include <memory>
#include <string>

#include "console/presenter.h"

namespace morv {

// The page in a desktop window. Returns nullptr, with the reason in `why`, when the
// program was built without SDL2, no display is reachable, the window's module cannot be
// loaded or the window cannot open.
std::unique_ptr<Presenter> MakeWindowPresenter(std::string& why);

}  // namespace morv
