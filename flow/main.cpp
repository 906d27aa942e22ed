// The command line of MORV: it only chooses how the page reaches the user. Everything about
// the slope is typed at the prompts of the dialogue.

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "console/console.h"
#include "console/ending.h"
#include "flow/run.h"
#include "flow/startup.h"
#include "presenters/answer_record.h"
#include "presenters/presenter_choice.h"

namespace {

// Exit codes of a run that never started, in the manner of sysexits.h.
constexpr int kUsageError = 64;
constexpr int kUnavailable = 69;
constexpr int kCannotCreate = 73;

constexpr std::string_view kUsage =
    "Uso: morv [--batch [--screens DIR] | --window | --terminal] [--record FILE]\n"
    "\n"
    "  --batch        senza schermo: le risposte, una per riga, da standard input;\n"
    "                 alla fine il testo dell'ultima schermata su standard output\n"
    "  --screens DIR  con --batch: ogni schermata in DIR/0001.png e DIR/0001.txt, ...\n"
    "  --window       nella finestra grafica\n"
    "  --terminal     nel terminale\n"
    "  --record FILE  ogni risposta data anche in FILE, una per riga, da rigiocare\n"
    "                 con morv --batch < FILE\n"
    "  --help         questo testo\n"
    "  --version      la versione\n"
    "\n"
    "Codici di uscita: 0 fine normale, 2 interruzione (anche fine dell'input),\n"
    "3 arresto per errore, 64 opzioni errate, 69 modalita' non disponibile,\n"
    "73 cartella delle schermate o file delle risposte non creabile.\n";

struct CommandLine {
  morv::PresenterOptions options;
  std::string recordFile;
  bool modeGiven = false;
  bool help = false;
  bool version = false;
};

bool SetMode(CommandLine& line, morv::PresenterMode mode) {
  if (line.modeGiven && line.options.mode != mode) return false;
  line.modeGiven = true;
  line.options.mode = mode;
  return true;
}

// Returns the reason when the arguments cannot be used.
std::optional<std::string> Parse(int argc, char** argv, CommandLine& line) {
  for (int index = 1; index < argc; ++index) {
    const std::string_view argument = argv[index];
    bool known = true;
    if (argument == "--help" || argument == "-h") {
      line.help = true;
    } else if (argument == "--version") {
      line.version = true;
    } else if (argument == "--batch") {
      known = SetMode(line, morv::PresenterMode::Batch);
    } else if (argument == "--window") {
      known = SetMode(line, morv::PresenterMode::Window);
    } else if (argument == "--terminal") {
      known = SetMode(line, morv::PresenterMode::Terminal);
    } else if (argument == "--screens") {
      if (++index == argc) return "--screens vuole il nome di una cartella";
      line.options.screensDirectory = argv[index];
    } else if (argument.starts_with("--screens=")) {
      line.options.screensDirectory = argument.substr(10);
    } else if (argument == "--record") {
      if (++index == argc) return "--record vuole il nome di un file";
      line.recordFile = argv[index];
    } else if (argument.starts_with("--record=")) {
      line.recordFile = argument.substr(9);
    } else {
      return "opzione sconosciuta: " + std::string(argument);
    }
    if (!known) return "scegliere una sola modalita' fra --batch, --window e --terminal";
  }
  // Pictures of the screens are a matter of the batch mode, which they choose by themselves.
  if (!line.options.screensDirectory.empty() && !SetMode(line, morv::PresenterMode::Batch))
    return "--screens vale solo con --batch";
  return std::nullopt;
}

int RunProgram(const morv::PresenterOptions& options, const std::string& recordFile) {
  if (!options.screensDirectory.empty()) {
    std::error_code error;
    std::filesystem::create_directories(options.screensDirectory, error);
    if (error) {
      std::cerr << "morv: cartella " << options.screensDirectory << ": " << error.message() << "\n";
      return kCannotCreate;
    }
  }
  std::string why;
  std::unique_ptr<morv::AnswerRecord> record;
  if (!recordFile.empty() && !(record = morv::AnswerRecord::Create(recordFile, why))) {
    std::cerr << "morv: " << why << "\n";
    return kCannotCreate;
  }
  std::unique_ptr<morv::Presenter> presenter = morv::MakePresenter(options, why);
  if (!presenter) {
    std::cerr << "morv: " << why << "\n";
    return kUnavailable;
  }
  if (record) presenter = morv::MakeRecordingPresenter(std::move(presenter), std::move(record));
  morv::Console console(*presenter);
  morv::Run run(console);
  return morv::RunToEnd(console, [&] { morv::RunMorv(run); });
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine line;
  if (const auto problem = Parse(argc, argv, line)) {
    std::cerr << "morv: " << *problem << "\n"
              << "Provare: morv --help\n";
    return kUsageError;
  }
  if (line.help) {
    std::cout << kUsage;
    return 0;
  }
  if (line.version) {
    std::cout << "morv " MORV_VERSION "\n";
    return 0;
  }
  return RunProgram(line.options, line.recordFile);
}
