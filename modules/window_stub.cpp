#include "presenters/window_presenter.h"

namespace morv {

// Built in place of the window when SDL2 was not found, so that the rest of the program
// never needs it.
std::unique_ptr<Presenter> MakeWindowPresenter(std::string& why) {
  why =
      "la finestra non e' disponibile: MORV e' stato compilato senza SDL2 "
      "(installare libsdl2-dev e ricompilare)";
  return nullptr;
}

}  // namespace morv
