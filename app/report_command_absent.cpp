// The program built without toml++ or nlohmann-json has no calculation report of a case; it
// says so.

#include <iostream>

#include "app/report_command.h"
#include "system/failure.h"

namespace morv {

int RunReportCommand(const ReportRequest&) {
  std::cerr << "morv: questa edizione di morv e' stata compilata senza la relazione di calcolo\n";
  return kUnavailable;
}

}  // namespace morv
