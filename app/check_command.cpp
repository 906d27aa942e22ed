#include "app/check_command.h"

#include <filesystem>
#include <iostream>
#include <optional>

#include "analysis/check.h"
#include "app/output_directory.h"
#include "case/case_kind.h"
#include "case/case_text.h"
#include "case/section_case.h"
#include "drawing/drawing_module.h"
#include "results/check_results.h"
#include "system/failure.h"
#include "system/output_file.h"

namespace morv {

namespace {

namespace fs = std::filesystem;

// Through the one writer of every output: the whole file or nothing, never a half.
bool WriteWhole(const fs::path& path, const std::string& text, std::string& why) {
  return WriteWholeFile(path.string(), text, why);
}

int WriteOutputs(const fs::path& directory, const SectionCase& found,
                 const std::vector<SurfaceCheck>& reports) {
  std::string why;
  for (std::size_t i = 0; i < reports.size(); ++i) {
    if (!WriteWhole(directory / ("slices-" + std::to_string(i + 1) + ".csv"),
                    CheckSlicesCsv(found, i, reports[i]), why)) {
      std::cerr << "morv: " << why << "\n";
      return kCannotCreate;
    }
  }
  const DrawingModule* module = LoadDrawingModule(why);
  if (module == nullptr) {
    std::cerr << "morv: section.svg e section.png non scritti: " << why << "\n";
    return kUnavailable;
  }
  DrawingFiles files{(directory / "section").string(), ExistingOutput::Replace, {}};
  switch (module->drawCrossSection(CheckDrawing(found, reports), files)) {
    case DrawingOutcome::Written:
      return 0;
    case DrawingOutcome::NotDrawable:
      // A picture the data cannot make is a warning: the text outputs stand.
      std::cerr << "morv: attenzione: " << files.why << "\n";
      return 0;
    case DrawingOutcome::NotWritten:
      break;
  }
  std::cerr << "morv: " << files.why << "\n";
  return kCannotCreate;
}

}  // namespace

int RunCheckCommand(const CheckRequest& request) {
  std::string why;
  const std::optional<std::string> text = ReadCaseFileText(request.casePath, why);
  if (!text) {
    std::cerr << "morv: " << why << "\n";
    return kDataError;
  }
  SectionCase found;
  try {
    found = ReadSectionCaseText(*text, request.casePath);
    for (const std::string& note : UnusedTables(*text, request.casePath, CaseCommand::Check))
      std::cerr << "morv: nota: " << note << "\n";
  } catch (const CaseError& error) {
    std::cerr << "morv: " << error.what() << "\n";
    return kDataError;
  }
  if (!request.outDirectory.empty() && !MakeOutputDirectory(request.outDirectory))
    return kCannotCreate;
  const std::vector<SurfaceCheck> reports = CheckSurfaces(found);
  std::cout << (request.json ? CheckJson(found, reports) : CheckText(found, reports)) << std::flush;
  if (request.outDirectory.empty()) return 0;
  return WriteOutputs(request.outDirectory, found, reports);
}

std::string CheckHelp() { return SectionCaseKeys() + "\n" + VerificationKeys(); }

}  // namespace morv
