#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <charconv>

namespace morv {

const std::string_view kUsage =
    "Uso: morv [--batch [--screens DIR] | --window | --terminal] [--record FILE]\n"
    "          [--plots DIR]\n"
    "     morv search CASO [--out DIR] [--json] [--threads N]\n"
    "     morv print ARCHIVIO [--plots DIR] [--figures] [--project FILE.toml]\n"
    "                -o FILE.pdf\n"
    "     morv check CASO.toml [--json] [--out DIR]\n"
    "     morv report CASO.toml -o FILE.pdf [--threads N]\n"
    "     morv probability CASO.toml [--json] [--out DIR] [--threads N] [--block K/N]\n"
    "     morv probability merge BLOCCO.json... [--json]\n"
    "\n"
    "  --batch        senza schermo: le risposte, una per riga, da standard input;\n"
    "                 alla fine il testo dell'ultima schermata su standard output\n"
    "  --screens DIR  con --batch: ogni schermata in DIR/0001.png e DIR/0001.txt, ...\n"
    "  --window       nella finestra grafica\n"
    "  --terminal     nel terminale\n"
    "  --record FILE  ogni risposta data anche in FILE, una per riga, da rigiocare\n"
    "                 con morv --batch < FILE\n"
    "  --plots DIR    il disegno in scala di ogni relazione scritta nell'archivio,\n"
    "                 DIR/001-circolare.svg e .png, DIR/002-generale.svg e .png, ...\n"
    "  --help         questo testo\n"
    "  --version      la versione\n"
    "  search         ricerca del cerchio critico del pendio del dialogo, o del cerchio\n"
    "                 e della superficie non circolare critici di una sezione a strati\n"
    "                 (morv search --help)\n"
    "  print          l'archivio come relazione di calcolo in PDF (morv print --help)\n"
    "  check          verifica di superfici date su una sezione a strati con i metodi\n"
    "                 dell'equilibrio limite (morv check --help)\n"
    "  report         la relazione di calcolo di un caso in PDF (morv report --help)\n"
    "  probability    la probabilita' di rottura di una sezione a strati, Monte Carlo o\n"
    "                 ipercubo latino (morv probability --help)\n"
    "\n"
    "Codici di uscita del dialogo: 0 fine normale, 2 interruzione (anche fine\n"
    "dell'input), 3 arresto per errore, 64 opzioni errate, 69 modalita' o modulo dei\n"
    "disegni non disponibile, 73 cartella delle schermate o dei disegni o file delle\n"
    "risposte non creabile, o schermata o disegno non scritto. Quelli dei comandi\n"
    "in morv COMANDO --help.\n";

const std::string_view kPrintUsage =
    "Uso: morv print ARCHIVIO [--plots DIR] [--figures] [--project FILE.toml]\n"
    "                -o FILE.pdf\n"
    "\n"
    "Compone l'archivio in PDF su fogli A4, una pagina dell'archivio per foglio, in\n"
    "un carattere a spaziatura fissa; l'archivio non viene mai modificato.\n"
    "\n"
    "  ARCHIVIO       il file di archivio delle relazioni\n"
    "  --plots DIR    il disegno di ogni relazione sulla sua pagina \"S C H E M A   D I\n"
    "                 C A L C O L O\" (o sulla seguente), con il cerchio o le sezioni\n"
    "                 in parole (DIR/NNN-circolare.png o DIR/NNN-generale.png, come\n"
    "                 li scrive morv --plots DIR); di un cerchio ulteriore, dopo la\n"
    "                 sua ultima pagina\n"
    "  --figures      sulla stessa pagina anche la figura del metodo, come la mostra\n"
    "                 il programma\n"
    "  --project FILE.toml\n"
    "                 una copertina dalla tabella [project] del file: title, site,\n"
    "                 client, designer, date (tutte facoltative; la data di oggi, o\n"
    "                 di SOURCE_DATE_EPOCH, se manca)\n"
    "  -o FILE.pdf    il PDF, scritto per intero o per niente\n"
    "\n"
    "Codici di uscita: 0 PDF scritto, 64 opzioni errate, 65 file che non e' un\n"
    "archivio o file del progetto errato, 66 archivio o file del progetto non\n"
    "leggibile, 69 modulo dei disegni non disponibile,\n"
    "73 PDF non scrivibile.\n";

const std::string_view kReportUsage =
    "Uso: morv report CASO.toml -o FILE.pdf [--threads N]\n"
    "\n"
    "La relazione di calcolo di un caso (una sezione a strati o il pendio del dialogo)\n"
    "in PDF su fogli A4: la copertina dalla tabella [project] del caso, il modello\n"
    "con il disegno della sezione e la tabella dei terreni, il metodo, i risultati\n"
    "con la superficie critica, i k di ogni metodo, la verifica e gli avvisi, e la\n"
    "tabella delle strisce. Le superfici date dal caso ([[surface]], [[circle]])\n"
    "sono verificate; senza, si cerca la superficie critica come fa morv search.\n"
    "\n"
    "  CASO.toml      il caso, come per morv check e morv search, con la tabella\n"
    "                 [project] facoltativa: title, site, client, designer, date\n"
    "                 (la data di oggi, o di SOURCE_DATE_EPOCH, se manca)\n"
    "  -o FILE.pdf    il PDF, scritto per intero o per niente\n"
    "  --threads N    i thread della ricerca; uno per ogni processore se manca\n"
    "\n"
    "Codici di uscita: 0 PDF scritto, 64 opzioni errate, 65 caso errato (file:riga:\n"
    "colonna e il motivo) o nessuna superficie da verificare, 69 modulo dei disegni\n"
    "non disponibile, 73 PDF non scrivibile.\n";

namespace {

// What CLI11 gathers, before it is checked and turned into a CommandLine.
struct Arguments {
  int batch = 0, window = 0, terminal = 0;
  bool help = false, version = false;
  std::optional<std::string> screens;
  std::optional<std::string> record;
  std::optional<std::string> plots;
  bool searchHelp = false;
  bool printHelp = false;
  bool checkHelp = false;
  bool reportHelp = false;
  bool probabilityHelp = false;
  std::vector<std::string> probabilityArguments;
  std::optional<std::string> probabilityThreads;
  std::optional<std::string> block;
  std::optional<std::string> reportThreads;
  std::optional<std::string> threads;
};

// A flag takes no value: "--batch=1" is refused as before.
template <typename Target>
void AddFlag(CLI::App& app, const std::string& names, Target& target) {
  app.add_flag(names, target)->disable_flag_override();
}

// A value given twice is taken from its last time, as the dialogue's options always were.
template <typename Target>
void AddValue(CLI::App& app, const std::string& names, Target& target) {
  app.add_option(names, target)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

// A command's own help, and the options of the dialogue recognised after it too, so that they
// are refused by name.
void DefineCommand(CLI::App& command, bool& help) {
  command.set_help_flag();
  command.allow_extras();
  command.fallthrough();
  AddFlag(command, "-h,--help", help);
}

void DefineOptions(CLI::App& app, CLI::App& search, CLI::App& print, CLI::App& check,
                   CLI::App& report, CLI::App& probability, Arguments& given, CommandLine& line) {
  // CLI11's own help and messages are English: the program writes its own.
  app.set_help_flag();
  app.allow_extras();
  AddFlag(app, "-h,--help", given.help);
  AddFlag(app, "--version", given.version);
  AddFlag(app, "--batch", given.batch);
  AddFlag(app, "--window", given.window);
  AddFlag(app, "--terminal", given.terminal);
  AddValue(app, "--screens", given.screens);
  AddValue(app, "--record", given.record);
  AddValue(app, "--plots", given.plots);
  DefineCommand(search, given.searchHelp);
  search.add_option("CASE", line.search.casePath);
  AddValue(search, "--out", line.search.outDirectory);
  AddFlag(search, "--json", line.search.json);
  AddValue(search, "--threads", given.threads);
  DefineCommand(print, given.printHelp);
  print.add_option("ARCHIVE", line.print.archivePath);
  // Its own --plots: the drawings placed in the PDF, not the ones a dialogue writes.
  AddValue(print, "--plots", line.print.plotsDirectory);
  AddValue(print, "-o,--output", line.print.outputPath);
  DefineCommand(check, given.checkHelp);
  check.add_option("CASE", line.check.casePath);
  AddValue(check, "--out", line.check.outDirectory);
  AddFlag(check, "--json", line.check.json);
  AddFlag(print, "--figures", line.printFigures);
  AddValue(print, "--project", line.projectFile);
  DefineCommand(report, given.reportHelp);
  report.add_option("CASE", line.report.casePath);
  AddValue(report, "-o,--output", line.report.outputPath);
  AddValue(report, "--threads", given.reportThreads);
  DefineCommand(probability, given.probabilityHelp);
  probability.add_option("ARGUMENTS", given.probabilityArguments);
  AddValue(probability, "--out", line.probability.outDirectory);
  AddFlag(probability, "--json", line.probability.json);
  AddValue(probability, "--threads", given.probabilityThreads);
  AddValue(probability, "--block", given.block);
}

// The Italian reason of an error found by CLI11, by the option it names.
std::string ReasonOf(const CLI::ParseError& error) {
  const std::string_view text = error.what();
  if (text.starts_with("--screens")) return "--screens vuole il nome di una cartella";
  if (text.starts_with("--record")) return "--record vuole il nome di un file";
  if (text.starts_with("--plots")) return "--plots vuole il nome di una cartella";
  if (text.starts_with("-o") || text.starts_with("--output"))
    return "-o vuole il nome del file PDF";
  if (text.starts_with("--out")) return "--out vuole il nome di una cartella";
  if (text.starts_with("--project")) return "--project vuole il nome di un file TOML";
  if (text.starts_with("--threads")) return "--threads vuole il numero dei thread";
  if (text.starts_with("--block")) return "--block vuole il blocco e i blocchi, come 2/8";
  // CLI11 names a flag without its dashes when it refuses a value given to it.
  if (const auto end = text.find(" was given a disallowed flag override");
      end != std::string_view::npos)
    return "--" + std::string(text.substr(0, end)) + " non vuole un valore";
  return "riga di comando non valida";
}

std::optional<std::string> CheckMode(const Arguments& given, CommandLine& line) {
  const int modes = (given.batch > 0) + (given.window > 0) + (given.terminal > 0);
  if (modes > 1) return "scegliere una sola modalita' fra --batch, --window e --terminal";
  if (given.batch > 0) line.options.mode = PresenterMode::Batch;
  if (given.window > 0) line.options.mode = PresenterMode::Window;
  if (given.terminal > 0) line.options.mode = PresenterMode::Terminal;
  if (given.record) line.recordFile = *given.record;
  if (given.plots) line.plotsDirectory = *given.plots;
  if (given.screens) {
    line.options.screensDirectory = *given.screens;
    // Pictures of the screens are a matter of the batch mode, which they choose by themselves.
    if (modes > 0 && given.batch == 0) return "--screens vale solo con --batch";
    line.options.mode = PresenterMode::Batch;
  }
  return std::nullopt;
}

// The options of the dialogue, the ways its page reaches the user and what it keeps of a run,
// mean nothing to a command.
std::optional<std::string> RefuseDialogueOptions(const Arguments& given,
                                                 const std::string& command) {
  if (given.batch + given.window + given.terminal > 0 || given.screens)
    return "le modalita' --batch, --window, --terminal e --screens non valgono con " + command;
  if (given.record || given.plots)
    return "--record e --plots valgono solo per il dialogo, non con " + command;
  return std::nullopt;
}

// The threads of a search: a whole number from 1 to 1024.
std::optional<std::string> ReadThreads(const std::optional<std::string>& given, unsigned& threads) {
  if (!given) return std::nullopt;
  const std::string& text = *given;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), threads);
  if (error != std::errc() || end != text.data() + text.size() || threads < 1 || threads > 1024)
    return "--threads vuole un numero intero da 1 a 1024";
  return std::nullopt;
}

std::optional<std::string> CheckSearch(const Arguments& given, CommandLine& line) {
  if (auto refused = RefuseDialogueOptions(given, "search")) return refused;
  if (given.searchHelp) {
    line.command = Command::SearchHelp;
    return std::nullopt;
  }
  if (line.search.casePath.empty()) return "search vuole il nome del file del caso";
  if (auto refused = ReadThreads(given.threads, line.search.threads)) return refused;
  line.command = Command::Search;
  return std::nullopt;
}

std::optional<std::string> CheckReport(const Arguments& given, CommandLine& line) {
  if (auto refused = RefuseDialogueOptions(given, "report")) return refused;
  if (given.reportHelp) {
    line.command = Command::ReportHelp;
    return std::nullopt;
  }
  if (line.report.casePath.empty()) return "report vuole il nome del file del caso";
  if (line.report.outputPath.empty()) return "report vuole il file PDF da scrivere: -o FILE.pdf";
  if (auto refused = ReadThreads(given.reportThreads, line.report.threads)) return refused;
  line.command = Command::Report;
  return std::nullopt;
}

std::optional<std::string> CheckPrint(const Arguments& given, CommandLine& line) {
  if (auto refused = RefuseDialogueOptions(given, "print")) return refused;
  if (given.printHelp) {
    line.command = Command::PrintHelp;
    return std::nullopt;
  }
  if (line.print.archivePath.empty()) return "print vuole il nome del file di archivio";
  if (line.print.outputPath.empty()) return "print vuole il file PDF da scrivere: -o FILE.pdf";
  line.command = Command::Print;
  return std::nullopt;
}

std::optional<std::string> CheckCheck(const Arguments& given, CommandLine& line) {
  if (auto refused = RefuseDialogueOptions(given, "check")) return refused;
  if (given.checkHelp) {
    line.command = Command::CheckHelp;
    return std::nullopt;
  }
  if (line.check.casePath.empty()) return "check vuole il nome del file del caso";
  line.command = Command::Check;
  return std::nullopt;
}

// "K/N": the K-th of N blocks, 1 <= K <= N <= 100000.
std::optional<std::string> ReadBlock(const std::string& text, ProbabilityRequest& request) {
  const std::size_t slash = text.find('/');
  const char* refusal = "--block vuole il blocco e i blocchi, come 2/8 (da 1 a 100000)";
  if (slash == std::string::npos) return refusal;
  std::uint64_t index = 0, count = 0;
  const char* middle = text.data() + slash;
  const char* end = text.data() + text.size();
  const auto first = std::from_chars(text.data(), middle, index);
  const auto second = std::from_chars(middle + 1, end, count);
  if (first.ec != std::errc() || first.ptr != middle || second.ec != std::errc() ||
      second.ptr != end || index < 1 || count > 100000 || index > count)
    return refusal;
  request.blockIndex = index;
  request.blockCount = count;
  return std::nullopt;
}

std::optional<std::string> CheckProbability(const Arguments& given, CommandLine& line) {
  if (auto refused = RefuseDialogueOptions(given, "probability")) return refused;
  if (given.probabilityHelp) {
    line.command = Command::ProbabilityHelp;
    return std::nullopt;
  }
  ProbabilityRequest& request = line.probability;
  const std::vector<std::string>& arguments = given.probabilityArguments;
  if (arguments.empty()) return "probability vuole il nome del file del caso";
  if (arguments.front() == "merge") {
    request.blockFiles.assign(arguments.begin() + 1, arguments.end());
    if (request.blockFiles.empty()) return "probability merge vuole i file JSON dei blocchi";
    if (!request.outDirectory.empty() || given.probabilityThreads || given.block)
      return "probability merge vuole solo i file dei blocchi e --json";
    line.command = Command::ProbabilityMerge;
    return std::nullopt;
  }
  if (arguments.size() > 1) return "probability vuole un solo file del caso";
  request.casePath = arguments.front();
  if (auto refused = ReadThreads(given.probabilityThreads, request.threads)) return refused;
  if (given.block)
    if (auto refused = ReadBlock(*given.block, request)) return refused;
  line.command = Command::Probability;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ParseCommandLine(int argc, char** argv, CommandLine& line) {
  CLI::App app("", "morv");
  CLI::App& search = *app.add_subcommand("search");
  CLI::App& print = *app.add_subcommand("print");
  CLI::App& check = *app.add_subcommand("check");
  CLI::App& report = *app.add_subcommand("report");
  CLI::App& probability = *app.add_subcommand("probability");
  Arguments given;
  DefineOptions(app, search, print, check, report, probability, given, line);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return ReasonOf(error);
  }
  for (const CLI::App* part : {&app, &search, &print, &check, &report, &probability}) {
    const std::vector<std::string> extra = part->remaining();
    if (!extra.empty()) return "opzione sconosciuta: " + extra.front();
  }
  if (given.help) {
    line.command = Command::Help;
    return std::nullopt;
  }
  if (given.version) {
    line.command = Command::Version;
    return std::nullopt;
  }
  if (search.parsed()) return CheckSearch(given, line);
  if (print.parsed()) return CheckPrint(given, line);
  if (check.parsed()) return CheckCheck(given, line);
  if (report.parsed()) return CheckReport(given, line);
  if (probability.parsed()) return CheckProbability(given, line);
  return CheckMode(given, line);
}

}  // namespace morv
