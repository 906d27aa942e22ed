#include "app/print_command.h"

#include <iostream>
#include <string>

#include "circular/circular_steps.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/presenter.h"
#include "drawing/drawing_module.h"
#include "general/general.h"
#ifdef MORV_WITH_PROJECT_FILE
#include "case/project_table.h"
#endif

namespace morv {

namespace {

// A figure screen is drawn, never shown: nobody answers its keys.
class NoPresenter final : public Presenter {
 public:
  Key NextKey(const Page&, Wait) override { return Key{KeyCode::EndOfInput}; }
  void Bell() override {}
};

// The screen of a method's figure as it stands when its first question is asked.
ScreenFigure FigureScreen(void (*showHeader)(Console&)) {
  NoPresenter presenter;
  Console console(presenter);
  console.ClearScreen();
  console.InitScreen();
  console.SetColors(kDarkGrey, kLightGrey);
  console.ClearScreen();
  showHeader(console);
  const Page& page = console.page();
  const auto palette = page.Palette();
  ScreenFigure figure{kPageWidth, kPageHeight, {}};
  figure.rgb.reserve(static_cast<std::size_t>(3) * kPageWidth * kPageHeight);
  const std::uint8_t* pixels = page.Pixels();
  for (int index = 0; index < kPageWidth * kPageHeight; ++index) {
    const Rgb colour = palette[pixels[index] & 15];
    figure.rgb.insert(figure.rgb.end(), {colour.red, colour.green, colour.blue});
  }
  return figure;
}

}  // namespace

int RunPrintCommand(const CommandLine& line) {
  PrintRequest request = line.print;
  if (!line.projectFile.empty()) {
#ifdef MORV_WITH_PROJECT_FILE
    std::string why;
    TextFileFault fault = TextFileFault::None;
    const std::optional<ProjectCover> project = ReadProjectFile(line.projectFile, why, &fault);
    if (!project) {
      std::cerr << "morv: " << why << "\n";
      return fault == TextFileFault::Unreadable ? kCannotRead : kDataError;
    }
    request.project = *project;
    request.project.version = MORV_VERSION;
#else
    std::cerr << "morv: --project: MORV e' stato costruito senza toml++\n";
    return kUnavailable;
#endif
  }
  if (line.printFigures) {
    request.circularFigure = FigureScreen(ShowCircularHeader);
    request.generalFigure = FigureScreen(ShowGeneralHeader);
  }
  std::string why;
  const DrawingModule* module = LoadDrawingModule(why);
  if (module == nullptr) {
    std::cerr << "morv: " << request.outputPath << " non scritto: " << why << "\n";
    return kUnavailable;
  }
  return module->printArchive(request, std::cerr);
}

}  // namespace morv
