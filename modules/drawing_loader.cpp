#include "drawing/drawing_module.h"
#include "modules/module_loader.h"

namespace morv {

const DrawingModule* LoadDrawingModule(std::string& why) {
  using Entry = const DrawingModule* (*)();
  static const DrawingModule* module = nullptr;
  if (module != nullptr) return module;
  void* entry = FindModuleSymbol("morv_drawing", "MorvDrawingModule", why);
  if (entry == nullptr) return nullptr;
  module = reinterpret_cast<Entry>(entry)();
  return module;
}

}  // namespace morv
