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

enum class Command { Dialogue, Help, Version, Search, SearchHelp };

struct SearchRequest {
  std::string casePath;
  std::string outDirectory;  // empty: no files
  bool json = false;
  unsigned threads = 0;  // 0: one for each core
};

struct CommandLine {
  Command command = Command::Dialogue;
  PresenterOptions options;
  std::string recordFile;  // every answer given is also written there
  SearchRequest search;
};

// Returns the reason, in Italian, when the arguments cannot be used.
std::optional<std::string> ParseCommandLine(int argc, char** argv, CommandLine& line);

extern const std::string_view kUsage;

}  // namespace morv
