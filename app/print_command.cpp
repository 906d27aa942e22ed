#include "app/print_command.h"

#include <iostream>
#include <string>

#include "drawing/drawing.h"

namespace morv {

int RunPrintCommand(const PrintRequest& request) {
  std::string why;
  const DrawingModule* module = LoadDrawingModule(why);
  if (module == nullptr) {
    std::cerr << "morv: " << request.outputPath << " non scritto: " << why << "\n";
    return kUnavailable;
  }
  return module->printArchive(request, std::cerr);
}

}  // namespace morv
