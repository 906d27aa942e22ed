#pragma once

// The command line of MORV: without a command it only chooses how the page of the dialogue
// reaches the user; the command `search` finds the critical circle of a case file.

#include <optional>
#include <string>
#include <string_view>

#include "presenters/presenter_choice.h"

namespace morv {

// Exit codes of a run that never reached the dialogue, in the manner of sysexits.h.
inline constexpr int kUsageError = 64;
inline constexpr int kDataError = 65;
inline constexpr int kUnavailable = 69;
inline constexpr int kCannotCreate = 73;

enum class Command { Dialogue, Help, Version, Search, SearchHelp, Print, PrintHelp };

struct SearchRequest {
  std::string casePath;
  std::string outDirectory;  // empty: no files
  bool json = false;
  unsigned threads = 0;  // 0: one for each core
};

struct PrintCommand {
  std::string archivePath;
  std::string plotsDirectory;  // empty: no drawings
  std::string outputPath;
};

struct CommandLine {
  Command command = Command::Dialogue;
  PresenterOptions options;
  std::string recordFile;      // every answer given is also written there
  std::string plotsDirectory;  // the drawing of every report is written there
  SearchRequest search;
  PrintCommand print;
};

// The text of `morv print --help`.
extern const std::string_view kPrintUsage;

// Returns the reason, in Italian, when the arguments cannot be used.
std::optional<std::string> ParseCommandLine(int argc, char** argv, CommandLine& line);

extern const std::string_view kUsage;

}  // namespace morv
