// The program's entry: the command line chooses between the dialogue, in one of the ways its
// page reaches the user, and the search of the critical circle.

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>

#include "console/console.h"
#include "console/ending.h"
#include "flow/command_line.h"
#include "flow/run.h"
#include "flow/search_command.h"
#include "flow/startup.h"
#include "presenters/answer_record.h"
#include "presenters/presenter_choice.h"

namespace {

// Prepares the folder, the record and the presenter before the dialogue starts, so that a failure
// ends the run with its own exit code before any question is asked.
int RunDialogue(const morv::PresenterOptions& options, const std::string& recordFile) {
  if (!options.screensDirectory.empty()) {
    std::error_code error;
    // With an error_code it reports failure without throwing; a folder that already exists is no
    // error.
    std::filesystem::create_directories(options.screensDirectory, error);
    if (error) {
      std::cerr << "morv: cartella " << options.screensDirectory << ": " << error.message() << "\n";
      return morv::kCannotCreate;
    }
  }
  std::string why;
  std::unique_ptr<morv::AnswerRecord> record;
  // Create runs only when a file is named; a null result means failure, with the reason in why.
  if (!recordFile.empty() && !(record = morv::AnswerRecord::Create(recordFile, why))) {
    std::cerr << "morv: " << why << "\n";
    return morv::kCannotCreate;
  }
  std::unique_ptr<morv::Presenter> presenter = morv::MakePresenter(options, why);
  if (!presenter) {
    std::cerr << "morv: " << why << "\n";
    return morv::kUnavailable;
  }
  // Both pointers are handed over, so record is empty afterwards; the wrapped presenter takes the
  // place of the plain one.
  if (record) presenter = morv::MakeRecordingPresenter(std::move(presenter), std::move(record));
  // Console is built on the presenter and Run on the console, so they are declared in this order
  // and destroyed in reverse.
  morv::Console console(*presenter);
  morv::Run run(console);
  return morv::RunToEnd(console, [&] { morv::RunMorv(run); });
}

}  // namespace

int main(int argc, char** argv) {
  morv::CommandLine line;
  // A value here is the reason for refusal; an empty optional means the arguments were accepted.
  if (const auto problem = morv::ParseCommandLine(argc, argv, line)) {
    std::cerr << "morv: " << *problem << "\n"
              << "Provare: morv --help\n";
    return morv::kUsageError;
  }
  switch (line.command) {
    case morv::Command::Help:
      std::cout << morv::kUsage;
      return 0;
    case morv::Command::Version:
      std::cout << "morv " MORV_VERSION "\n";
      return 0;
    case morv::Command::SearchHelp:
      std::cout << morv::SearchHelp();
      return 0;
    case morv::Command::Search:
      return morv::RunSearchCommand(line.search);
    case morv::Command::Dialogue:
      break;
  }
  return RunDialogue(line.options, line.recordFile);
}
