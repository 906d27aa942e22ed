#include "app/report_command.h"

#include <sys/stat.h>

#include <cstdlib>
#include <iostream>

#include "case/case_kind.h"
#include "case/case_text.h"
#include "case/section_case.h"
#include "case/slope_case.h"
#include "core/parallel.h"
#include "document/section_document.h"
#include "drawing/drawing_module.h"
#include "system/failure.h"

namespace morv {

namespace {

// SOURCE_DATE_EPOCH when it is set, otherwise the time the case was last written: the same
// case reported twice gives the same file.
long long SourceDate(const std::string& casePath) {
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch != nullptr && *epoch != '\0') {
    char* end = nullptr;
    const long long seconds = std::strtoll(epoch, &end, 10);
    if (*end == '\0' && seconds >= 0) return seconds;
  }
  struct stat status {};
  return stat(casePath.c_str(), &status) == 0 ? static_cast<long long>(status.st_mtime) : 0;
}

}  // namespace

int RunReportCommand(const ReportRequest& request) {
  std::string why;
  const std::optional<std::string> text = ReadCaseFileText(request.casePath, why);
  if (!text) {
    std::cerr << "morv: " << why << "\n";
    return kDataError;
  }
  ReportSettings settings;
  settings.casePath = request.casePath;
  settings.outputPath = request.outputPath;
  settings.threads = request.threads == 0 ? DefaultThreadCount() : request.threads;
  settings.version = MORV_VERSION;
  settings.sourceDate = SourceDate(request.casePath);
  CalculationReport report;
  try {
    report = BuildCalculationReport(*text, settings);
    for (const std::string& note : UnusedTables(*text, request.casePath, CaseCommand::Report))
      std::cerr << "morv: nota: " << note << "\n";
  } catch (const CaseError& error) {
    std::cerr << "morv: " << error.what() << "\n";
    return kDataError;
  }
  why.clear();
  const DrawingModule* module = LoadDrawingModule(why);
  if (module == nullptr) {
    std::cerr << "morv: " << request.outputPath << " non scritto: " << why << "\n";
    return kUnavailable;
  }
  return module->writeReport(report, std::cerr);
}

}  // namespace morv
