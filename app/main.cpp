// The program's entry: the command line chooses between the dialogue, in one of the ways its
// page reaches the user, the search of the critical circle and the archive as a PDF.

#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/check_command.h"
#include "app/command_line.h"
#include "app/output_directory.h"
#include "app/print_command.h"
#include "app/probability_command.h"
#include "app/search_command.h"
#include "archive/report_channel.h"
#include "console/console.h"
#include "console/ending.h"
#include "dialogue/run.h"
#include "dialogue/startup.h"
#include "drawing/drawing_module.h"
#include "drawing/report_plots.h"
#include "presenters/answer_record.h"
#include "presenters/batch_presenter.h"
#include "presenters/presenter_choice.h"

namespace {

// A wait for the archive's lock shows its message on the page's last row, and the break key
// ends it as it ends any wait.
class LockWaitOnScreen final : public morv::ArchiveWaitObserver {
 public:
  explicit LockWaitOnScreen(morv::Console& console) : console_(console) {
    morv::SetArchiveWaitObserver(this);
  }
  ~LockWaitOnScreen() override { morv::SetArchiveWaitObserver(nullptr); }
  LockWaitOnScreen(const LockWaitOnScreen&) = delete;
  LockWaitOnScreen& operator=(const LockWaitOnScreen&) = delete;

  void ShowWaiting(std::string_view message) override { console_.ShowNotice(message); }
  void CheckInterrupt() override { console_.CheckInterrupt(); }
  void WaitEnded() override { console_.EndNotice(); }

 private:
  morv::Console& console_;
};

// The drawings of --plots, with their folder made and the drawing module loaded before the
// dialogue starts, so that neither can fail once the user is typing.
std::optional<int> PreparePlots(const std::string& directory,
                                std::optional<morv::ReportPlots>& plots) {
  if (directory.empty()) return std::nullopt;
  if (!morv::MakeOutputDirectory(directory)) return morv::kCannotCreate;
  std::string why;
  const morv::DrawingModule* module = morv::LoadDrawingModule(why);
  if (module == nullptr) {
    std::cerr << "morv: --plots: " << why << "\n";
    return morv::kUnavailable;
  }
  plots.emplace(*module, directory);
  return std::nullopt;
}

int RunDialogue(const morv::CommandLine& line) {
  const morv::PresenterOptions& options = line.options;
  if (!options.screensDirectory.empty() && !morv::MakeOutputDirectory(options.screensDirectory))
    return morv::kCannotCreate;
  std::optional<morv::ReportPlots> plots;
  if (const std::optional<int> failed = PreparePlots(line.plotsDirectory, plots)) return *failed;
  std::string why;
  std::unique_ptr<morv::AnswerRecord> record;
  if (!line.recordFile.empty() && !(record = morv::AnswerRecord::Create(line.recordFile, why))) {
    std::cerr << "morv: " << why << "\n";
    return morv::kCannotCreate;
  }
  std::unique_ptr<morv::Presenter> presenter = morv::MakePresenter(options, why);
  if (!presenter) {
    std::cerr << "morv: " << why << "\n";
    return morv::kUnavailable;
  }
  const morv::AnswerRecord* recorded = record.get();
  if (record) presenter = morv::MakeRecordingPresenter(std::move(presenter), std::move(record));
  int exitCode = 0;
  {
    morv::Console console(*presenter);
    morv::Run run(console);
    LockWaitOnScreen lockWait(console);
    if (plots) run.reportObserver = &*plots;
    exitCode = morv::RunToEnd(console, [&] { morv::RunMorv(run); });
  }
  // The screen is given back by now, so the reasons cannot spoil it.
  if (plots) {
    for (const std::string& message : plots->Messages()) std::cerr << "morv: " << message << "\n";
  }
  const bool recordLost = recorded != nullptr && !recorded->LostReason().empty();
  if (recordLost)
    std::cerr << "morv: file delle risposte " << recorded->Path()
              << " incompleto: " << recorded->LostReason() << "\n";
  // A lost screen, drawing or answer is a lost output: the reports are in the archive, but
  // the run did not give what was asked of it. The error stop keeps its own code.
  const bool outputLost =
      morv::BatchScreensLost() || (plots && plots->AnyNotWritten()) || recordLost;
  if (outputLost && exitCode != morv::ExitCodeOf(morv::EndKind::ErrorStop))
    return morv::kCannotCreate;
  return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  morv::CommandLine line;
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
    case morv::Command::PrintHelp:
      std::cout << morv::kPrintUsage;
      return 0;
    case morv::Command::Print:
      return morv::RunPrintCommand(line);
    case morv::Command::CheckHelp:
      std::cout << morv::CheckHelp();
      return 0;
    case morv::Command::Check:
      return morv::RunCheckCommand(line.check);
    case morv::Command::ReportHelp:
      std::cout << morv::kReportUsage;
      return 0;
    case morv::Command::Report:
      return morv::RunReportCommand(line.report);
    case morv::Command::ProbabilityHelp:
      std::cout << morv::ProbabilityHelp();
      return 0;
    case morv::Command::Probability:
      return morv::RunProbabilityCommand(line.probability);
    case morv::Command::ProbabilityMerge:
      return morv::RunProbabilityMerge(line.probability);
    case morv::Command::Dialogue:
      break;
  }
  return RunDialogue(line);
}
