#pragma once

#include <string>

#include "console/presenter.h"
#include "system/module_entry.h"

namespace morv {

// The window with its SDL2 libraries is the module morv_window.so, which the program loads only
// when the window is to open (MakeWindowPresenter), so that a batch or terminal run never loads
// them. This is the module's one entry, looked up by its name.
inline constexpr const char* kWindowModule = "morv_window";
inline constexpr const char* kWindowModuleEntry = "MorvOpenWindow";

// Opens the window on the display named by the environment. Returns the presenter, owned by
// the caller, or nullptr with the reason in `why`.
MORV_MODULE_ENTRY Presenter* MorvOpenWindow(std::string& why);

}  // namespace morv
