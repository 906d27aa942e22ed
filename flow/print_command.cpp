#include "flow/print_command.h"

#include <iostream>
#include <string>

#include "drawing/drawing.h"

namespace morv {

int RunPrintCommand(const PrintCommand& command) {
  std::string why;
  const DrawingModule* module = LoadDrawingModule(why);
  if (module == nullptr) {
    std::cerr << "morv: " << command.outputPath << " non scritto: " << why << "\n";
    return kUnavailable;
  }
  return module->printArchive({command.archivePath, command.plotsDirectory, command.outputPath},
                              std::cerr);
}

}  // namespace morv
