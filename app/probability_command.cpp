#include "app/probability_command.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "analysis/probability_run.h"
#include "app/output_directory.h"
#include "case/case_kind.h"
#include "case/case_text.h"
#include "case/probability_case.h"
#include "core/parallel.h"
#include "drawing/drawing_module.h"
#include "results/probability_drawings.h"
#include "results/probability_results.h"
#include "system/output_file.h"
#include "text/fixed_text.h"

namespace morv {

namespace {

namespace fs = std::filesystem;

// A block of a million samples takes some tens of megabytes of JSON.
constexpr std::uintmax_t kLargestBlockFile = 512u << 20;

std::optional<std::string> ReadBlockFile(const std::string& path, std::string& why) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) {
    why = path + ": non e' un file";
    return std::nullopt;
  }
  if (fs::file_size(path, error) > kLargestBlockFile) {
    why = path + ": file troppo grande per un blocco";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in && !in.eof()) {
    why = path + ": non si legge";
    return std::nullopt;
  }
  return text.str();
}

// One row per sample of the block: its values, its k and how it ended.
std::string SamplesCsv(const ProbabilityOutcome& outcome) {
  const probability::ProbabilityCase& problem = outcome.problem;
  std::string csv = "sample";
  for (const probability::RandomVariable& variable : problem.variables) csv += "," + variable.name;
  csv += ",k,outcome\n";
  probability::Sampler sampler([&] {
    probability::SampleDesign design;
    for (const probability::RandomVariable& variable : problem.variables)
      design.variables.push_back(variable.distribution);
    design.correlations = problem.correlations;
    design.sampling = problem.sampling;
    design.seed = problem.seed;
    design.samples = problem.samples;
    return design;
  }());
  std::vector<double> values(problem.variables.size());
  char number[32];
  for (std::size_t i = 0; i < outcome.samples.size(); ++i) {
    const probability::SampleResult& result = outcome.samples[i];
    sampler.Values(outcome.first + i, values);
    csv += std::to_string(outcome.first + i + 1);
    for (const double value : values) {
      std::snprintf(number, sizeof number, "%.10g", value);
      csv += std::string(",") + number;
    }
    if (result.ending == probability::SampleEnding::Found) {
      std::snprintf(number, sizeof number, "%.6f", result.k);
      csv += std::string(",") + number + ",k\n";
    } else {
      csv += ",," + probability::EndingKey(result.ending, result.refusal) + "\n";
    }
  }
  return csv;
}

// A picture that the data cannot make is a warning, since the text outputs stand; a file that
// cannot be written ends the command with 73.
int PictureCode(DrawingOutcome outcome, const DrawingFiles& files, const std::string& name) {
  if (outcome == DrawingOutcome::NotDrawable)
    std::cerr << "morv: " << name << " non disegnato: " << files.why << "\n";
  if (outcome != DrawingOutcome::NotWritten) return 0;
  std::cerr << "morv: " << files.why << "\n";
  return kCannotCreate;
}

int WritePictures(const fs::path& directory, const SectionSearchCase& found,
                  const ProbabilityOutcome& outcome) {
  std::string why;
  const DrawingModule* module = LoadDrawingModule(why);
  if (module == nullptr) {
    std::cerr << "morv: i grafici dell'analisi probabilistica non scritti: " << why << "\n";
    return kUnavailable;
  }
  int code = 0;
  for (const auto& [stem, plot] : ProbabilityPlots(found, outcome)) {
    DrawingFiles files{(directory / stem).string(), ExistingOutput::Replace, {}};
    const int written =
        PictureCode(module->drawProbability(plot, files), files, stem + ".svg e " + stem + ".png");
    if (code == 0) code = written;
  }
  if (outcome.problem.mode == probability::Mode::Search) {
    DrawingFiles files{(directory / "failed-surfaces").string(), ExistingOutput::Replace, {}};
    const int written =
        PictureCode(module->drawCrossSection(FailedSurfacesDrawing(found, outcome), files), files,
                    "failed-surfaces.svg e failed-surfaces.png");
    if (code == 0) code = written;
  }
  return code;
}

}  // namespace

int RunProbabilityCommand(const ProbabilityRequest& request) {
  std::string why;
  const std::optional<std::string> text = ReadCaseFileText(request.casePath, why);
  if (!text) {
    std::cerr << "morv: " << why << "\n";
    return kDataError;
  }
  SectionSearchCase found;
  try {
    if (ContentsOfText(*text).kind != CaseKind::CrossSection) {
      std::cerr << "morv: " << request.casePath
                << ": l'analisi probabilistica vale per una sezione a strati (ground)\n";
      return kDataError;
    }
    found = ReadSectionSearchText(*text, request.casePath);
    for (const std::string& note : UnusedTables(*text, request.casePath, CaseCommand::Probability))
      std::cerr << "morv: nota: " << note << "\n";
  } catch (const CaseError& error) {
    std::cerr << "morv: " << error.what() << "\n";
    return kDataError;
  }
  if (!found.probability) {
    std::cerr << "morv: " << request.casePath
              << ": il caso non ha una tabella [probability] (morv probability --help)\n";
    return kDataError;
  }
  const CaseContents contents = ContentsOfText(*text);
  const bool searchMode = found.probability->mode == probability::Mode::Search;
  if (searchMode && contents.givenSurfaces)
    std::cerr << "morv: nota: " << request.casePath
              << ": [[surface]] non usate: con mode = \"search\" ogni campione cerca la sua "
                 "superficie critica\n";
  if (!searchMode && contents.givenSurfaces && contents.search)
    std::cerr << "morv: nota: " << request.casePath
              << ": [search] non usata: la superficie fissa e' la critica fra le [[surface]] "
                 "date\n";
  if (request.blockCount > found.probability->samples) {
    std::cerr << "morv: --block " << request.blockIndex << "/" << request.blockCount
              << ": piu' blocchi che campioni (" << found.probability->samples << ")\n";
    return kDataError;
  }
  if (!request.outDirectory.empty() && !MakeOutputDirectory(request.outDirectory))
    return kCannotCreate;
  const unsigned threads = request.threads == 0 ? DefaultThreadCount() : request.threads;
  ProbabilityOutcome outcome;
  try {
    outcome = RunProbability(found, {request.blockIndex, request.blockCount}, threads);
  } catch (const ProbabilityError& error) {
    std::cerr << "morv: " << request.casePath << ": " << error.what() << "\n";
    return kDataError;
  }
  std::cout << (request.json ? ProbabilityJson(found, outcome, CaseDigest(*text))
                             : ProbabilityText(found, outcome))
            << std::flush;
  if (request.outDirectory.empty()) return 0;
  const fs::path directory = request.outDirectory;
  if (!WriteWholeFile((directory / "probability-samples.csv").string(), SamplesCsv(outcome), why)) {
    std::cerr << "morv: " << why << "\n";
    return kCannotCreate;
  }
  return WritePictures(directory, found, outcome);
}

int RunProbabilityMerge(const ProbabilityRequest& request) {
  std::vector<BlockFile> blocks;
  std::string why;
  for (const std::string& path : request.blockFiles) {
    const std::optional<std::string> text = ReadBlockFile(path, why);
    if (!text) {
      std::cerr << "morv: " << why << "\n";
      return kDataError;
    }
    blocks.push_back({path, *text});
  }
  const std::optional<std::string> merged = MergeProbabilityBlocks(blocks, why);
  if (!merged) {
    std::cerr << "morv: probability merge: " << why << "\n";
    return kDataError;
  }
  std::cout << *merged << std::flush;
  return 0;
}

std::string ProbabilityHelp() {
  return std::string(
             "Uso: morv probability CASO.toml [--json] [--out DIR] [--threads N] [--block K/N]\n"
             "     morv probability merge BLOCCO.json... [--json]\n"
             "\n"
             "La probabilita' di rottura di una sezione a strati: il caso di morv check e\n"
             "morv search con una tabella [probability] e una [[random]] per variabile.\n"
             "  --json         i risultati come un oggetto JSON, con il k di ogni campione\n"
             "  --out DIR      probability-samples.csv (i valori e il k di ogni campione),\n"
             "                 histogram, cumulative, convergence e sensitivity .svg e .png;\n"
             "                 con mode = \"search\" anche failed-surfaces.svg e .png, la\n"
             "                 sezione con le superfici critiche dei campioni con k < 1\n"
             "  --threads N    thread del calcolo (1 a 1024); i risultati non ne dipendono\n"
             "  --block K/N    solo il K-esimo di N blocchi dei campioni, per piu' macchine;\n"
             "                 morv probability merge unisce i JSON dei blocchi nel risultato\n"
             "                 dell'analisi intera\n"
             "\n") +
         kProbabilityKeys +
         "\nCodici di uscita: 0 risultati scritti, 64 opzioni errate, 65 caso o blocchi non\n"
         "validi, o nessun k con i valori del caso, 69 modulo dei disegni non disponibile\n"
         "(i file di testo sono scritti), 73 cartella o file di --out non creabile.\n";
}

}  // namespace morv
