#include <cstdlib>

#include "modules/module_loader.h"
#include "presenters/window/window_module.h"
#include "presenters/window_presenter.h"

namespace morv {

namespace {

bool DisplayNamed() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace

// The automatic choice tries the window first, so without a display the module is not even
// loaded: a terminal over ssh pays nothing for it.
std::unique_ptr<Presenter> MakeWindowPresenter(std::string& why) {
  if (!DisplayNamed()) {
    why = "la finestra non e' disponibile: nessuno schermo (DISPLAY e WAYLAND_DISPLAY vuote)";
    return nullptr;
  }
  std::string reason;
  void* entry = FindModuleSymbol(kWindowModule, kWindowModuleEntry, reason);
  if (entry == nullptr) {
    why = "la finestra non e' disponibile: " + reason;
    return nullptr;
  }
  using Entry = Presenter* (*)(std::string&);
  return std::unique_ptr<Presenter>(reinterpret_cast<Entry>(entry)(why));
}

}  // namespace morv
