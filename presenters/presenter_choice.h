#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "console/presenter.h"

namespace morv {

enum class PresenterMode { Automatic, Window, Terminal, Batch };

struct PresenterOptions {
  PresenterMode mode = PresenterMode::Automatic;
  std::string screensDirectory;  // batch mode only
};

// The presenter of the chosen mode. Automatic takes the batch mode for input from a pipe or
// a file, otherwise the window where it can open, else the terminal, else the batch mode.
// A closed standard stream is first opened on the null device, and SIGPIPE and SIGXFSZ are
// ignored from then on. Returns nullptr, with the reason in `why`, when a forced
// mode cannot start.
std::unique_ptr<Presenter> MakePresenter(const PresenterOptions& options, std::string& why);

}  // namespace morv
