#include "presenters/presenter_choice.h"

#include <unistd.h>

#include <iostream>

#include "presenters/batch_presenter.h"
#include "presenters/terminal_presenter.h"
#include "presenters/window_presenter.h"

namespace morv {

namespace {

// Without a forced mode: the window where it opens, else the terminal, else the batch
// mode. Input that does not come from a terminal is a script, so it always goes to the
// batch mode, even on a desktop.
std::unique_ptr<Presenter> ChooseAutomatically(const PresenterOptions& options) {
  std::string ignored;
  if (isatty(STDIN_FILENO)) {
    if (auto window = MakeWindowPresenter(ignored)) return window;
    if (auto terminal = MakeTerminalPresenter(ignored)) return terminal;
  }
  return MakeBatchPresenter(std::cin, std::cout, options.screensDirectory);
}

}  // namespace

std::unique_ptr<Presenter> MakePresenter(const PresenterOptions& options, std::string& why) {
  switch (options.mode) {
    case PresenterMode::Window:
      return MakeWindowPresenter(why);
    case PresenterMode::Terminal:
      if (auto terminal = MakeTerminalPresenter(why)) return terminal;
      why = "il terminale non e' disponibile: " + why;
      return nullptr;
    case PresenterMode::Batch:
      return MakeBatchPresenter(std::cin, std::cout, options.screensDirectory);
    case PresenterMode::Automatic:
      break;
  }
  return ChooseAutomatically(options);
}

}  // namespace morv
