#pragma once

// The command line of MORV: without a command it only chooses how the page of the dialogue
// reaches the user; the command `search` finds the critical circle of a case file.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/check_command.h"
#include "app/report_command.h"
#include "drawing/drawing_module.h"
#include "presenters/presenter_choice.h"
#include "system/failure.h"

namespace morv {

enum class Command {
  Dialogue,
  Help,
  Version,
  Search,
  SearchHelp,
  Print,
  PrintHelp,
  Check,
  CheckHelp,
  Report,
  ReportHelp,
  Probability,
  ProbabilityHelp,
  ProbabilityMerge
};

struct SearchRequest {
  std::string casePath;
  std::string outDirectory;  // empty: no files
  bool json = false;
  unsigned threads = 0;  // 0: one for each core
};

// `morv probability CASE`, or `morv probability merge BLOCK.json...`.
struct ProbabilityRequest {
  std::string casePath;
  std::vector<std::string> blockFiles;  // merge only
  std::string outDirectory;             // empty: no files
  bool json = false;
  unsigned threads = 0;  // 0: one for each core
  std::uint64_t blockIndex = 1, blockCount = 1;
};

struct CommandLine {
  Command command = Command::Dialogue;
  PresenterOptions options;
  std::string recordFile;      // every answer given is also written there
  std::string plotsDirectory;  // the drawing of every report is written there
  SearchRequest search;
  PrintRequest print;
  CheckRequest check;
  ReportRequest report;
  ProbabilityRequest probability;
  bool printFigures = false;  // print: the figure screen of each method too
  std::string projectFile;    // print: the cover from its [project] table
};

// The texts of `morv print --help` and `morv report --help`.
extern const std::string_view kPrintUsage;
extern const std::string_view kReportUsage;

// Returns the reason, in Italian, when the arguments cannot be used.
std::optional<std::string> ParseCommandLine(int argc, char** argv, CommandLine& line);

extern const std::string_view kUsage;

}  // namespace morv
