#include "document/probability_document.h"

#include <cstdio>

#include "analysis/probability_run.h"
#include "document/blocks.h"
#include "text/fixed_text.h"

namespace morv {

namespace {

using namespace probability;

ReportBlock Heading(const std::string& text) { return Block(ReportBlock::Kind::Heading, text); }
ReportBlock Paragraph(const std::string& text) { return Block(ReportBlock::Kind::Paragraph, text); }

std::string Probability(double p) {
  if (p == 0) return "0";
  if (p >= 0.001) return FixedText(p, 4);
  char text[32];
  std::snprintf(text, sizeof text, "%.2e", p);
  return text;
}

std::string OrDash(const std::optional<double>& value, int decimals) {
  return value ? FixedText(*value, decimals) : "-";
}

std::string SurfaceText(const section::Surface& surface) {
  if (const section::Circle* circle = std::get_if<section::Circle>(&surface))
    return "il cerchio di centro (" + FixedText(circle->centre.x, 2) + ", " +
           FixedText(circle->centre.z, 2) + ") m e raggio " + FixedText(circle->radius, 2) + " m";
  std::string text = "la superficie non circolare per i punti";
  for (const section::Point& p : std::get<section::PolylineSurface>(surface).points)
    text += " (" + FixedText(p.x, 2) + ", " + FixedText(p.z, 2) + ")";
  return text;
}

ReportTable VariablesTable(const ProbabilityCase& problem) {
  ReportTable table{{"variabile", "distribuzione", "media", "dev. st.", "min", "moda", "max"},
                    {},
                    {true, true, false, false, false, false, false}};
  for (const RandomVariable& variable : problem.variables) {
    const Distribution& d = variable.distribution;
    table.rows.push_back({variable.name, std::string(DistributionKey(d.kind)),
                          FixedText(d.Mean(), 4), FixedText(d.Sd(), 4),
                          d.min ? FixedText(*d.min, 4) : "-",
                          d.kind == DistributionKind::Triangular ? FixedText(d.mode, 4) : "-",
                          d.max ? FixedText(*d.max, 4) : "-"});
  }
  return table;
}

}  // namespace

void AddProbabilityChapter(const SectionSearchCase& found, unsigned threads,
                           const std::string& title, std::vector<ReportBlock>& blocks) {
  blocks.push_back(Block(ReportBlock::Kind::Chapter, title));
  ProbabilityOutcome outcome;
  try {
    outcome = RunProbability(found, {}, threads);
  } catch (const ProbabilityError& error) {
    blocks.push_back(Paragraph(
        "L'analisi probabilistica non è stata eseguita: " + std::string(error.what()) + "."));
    return;
  }
  const ProbabilityCase& problem = outcome.problem;
  const ProbabilityStatistics& s = outcome.statistics;
  blocks.push_back(Paragraph(
      std::to_string(problem.samples) + " campioni " +
      (problem.sampling == Sampling::LatinHypercube ? "a ipercubo latino" : "di Monte Carlo") +
      " (seme " + std::to_string(problem.seed) + ") delle variabili aleatorie sotto, " +
      (problem.mode == Mode::Surface
           ? "ciascuno analizzato sulla superficie critica con i valori del caso, " +
                 SurfaceText(outcome.deterministic.surface)
           : "ciascuno con la ricerca della propria superficie critica (griglia di " +
                 std::to_string(problem.search.sampleGrid) + " centri per lato e " +
                 std::to_string(problem.search.sampleGrid) +
                 " livelli, raffinata), di cui si prende il k minimo") +
      ", con il metodo " + std::string(section::MethodTitle(outcome.deterministic.method)) + " e " +
      std::to_string(found.section.slices) +
      " strisce. Con i valori del caso k = " + FixedText(outcome.deterministic.k, 3) +
      ". Le distribuzioni normali e lognormali troncate sono date con la media e la deviazione "
      "standard della distribuzione non troncata; le correlazioni sono quelle dei punteggi "
      "normali delle variabili."));
  blocks.push_back(Heading("Variabili aleatorie"));
  blocks.push_back(TableBlock(VariablesTable(problem)));
  for (const Correlation& pair : problem.correlations)
    blocks.push_back(Paragraph("Correlazione fra " + problem.variables[pair.first].name + " e " +
                               problem.variables[pair.second].name +
                               ": rho = " + FixedText(pair.rho, 3) + "."));
  blocks.push_back(Heading("Esiti dei campioni"));
  ReportTable endings{{"esito", "campioni"}, {}, {true, false}};
  for (const EndingCount& ending : s.endings)
    endings.rows.push_back(
        {ending.key == "k" ? "con k" : "senza k: " + ending.key, std::to_string(ending.count)});
  blocks.push_back(TableBlock(std::move(endings)));
  if (s.withK == 0) {
    blocks.push_back(Paragraph("Nessun campione ha dato un k: nessuna stima è possibile."));
    return;
  }
  if (s.withK < s.samples)
    blocks.push_back(
        Paragraph("I campioni senza k non entrano nelle stime: le probabilità sono "
                  "frazioni dei campioni con k."));
  blocks.push_back(Heading("Distribuzione di k"));
  ReportTable figures{{"grandezza", "valore"}, {}, {true, false}};
  figures.rows.push_back({"k medio (errore standard)",
                          FixedText(s.kMean, 3) + " (" + FixedText(s.kMeanError, 4) + ")"});
  figures.rows.push_back({"deviazione standard di k", FixedText(s.kSd, 3)});
  figures.rows.push_back(
      {"k minimo e massimo dei campioni", FixedText(s.kMin, 3) + " e " + FixedText(s.kMax, 3)});
  figures.rows.push_back(
      {"Pf = P(k < 1) (errore standard)", Probability(s.pf) + " (" + Probability(s.pfError) + ")"});
  for (const BelowValue& below : s.below)
    figures.rows.push_back({"P(k < " + FixedText(below.k, 2) + ")", Probability(below.p)});
  figures.rows.push_back(
      {"beta, k normale (Pf corrispondente)",
       s.betaNormal ? FixedText(*s.betaNormal, 3) + " (" + Probability(*s.pfNormal) + ")" : "-"});
  figures.rows.push_back(
      {"beta, k lognormale (Pf corrispondente)",
       s.betaLognormal ? FixedText(*s.betaLognormal, 3) + " (" + Probability(*s.pfLognormal) + ")"
                       : "-"});
  const FosmEstimate& fosm = outcome.fosm;
  figures.rows.push_back(
      {"serie di Taylor: k alle medie, dev. st., beta normale",
       OrDash(fosm.k, 3) + ", " + OrDash(fosm.sd, 3) + ", " + OrDash(fosm.betaNormal, 3)});
  blocks.push_back(TableBlock(std::move(figures)));
  if (!s.betaNormal)
    blocks.push_back(
        Paragraph("k non varia fra i campioni: l'indice di affidabilità non ha un "
                  "valore finito."));
  blocks.push_back(Heading("Sensibilità"));
  blocks.push_back(
      Paragraph("k con ogni variabile al 10° e al 90° percentile e le altre alla "
                "media, dalla più influente."));
  ReportTable sensitivity{
      {"variabile", "10°", "k", "90°", "k"}, {}, {true, false, false, false, false}};
  for (const Sensitivity& item : outcome.sensitivities)
    sensitivity.rows.push_back({problem.variables[item.variable].name, FixedText(item.low, 3),
                                OrDash(item.kLow, 3), FixedText(item.high, 3),
                                OrDash(item.kHigh, 3)});
  blocks.push_back(TableBlock(std::move(sensitivity)));
}

}  // namespace morv
