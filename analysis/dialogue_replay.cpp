#include "analysis/dialogue_replay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/failure.h"
#include "section/critical/column.h"
#include "slope_search/lattice.h"
#include "text/entry_parsing.h"
#include "text/number_format.h"

namespace morv {

namespace {

using section::Model;

// A number as the user would type it: `decimals` places at most, without trailing zeros.
std::string Typed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string typed = text;
  if (typed.find('.') != std::string::npos) {
    typed.erase(typed.find_last_not_of('0') + 1);
    if (typed.back() == '.') typed.pop_back();
  }
  if (typed == "-0") typed = "0";
  return typed;
}

// Levels and abscissae at whole centimetres, as a user measures them on a section.
std::string Length(double metres) {
  return CentimetreText(static_cast<int>(std::lround(metres * 100)));
}

float Read(const std::string& typed) { return ParseNumber(typed).value; }

// The factor from the case's forces to the dialogue's newtons.
double ToNewtons(const Model& model) {
  return model.units == section::UnitSystem::KiloNewton ? 1000 : 1;
}

SectionAnswers AnswersAt(const Model& model, double x, double typedX, double zSurface) {
  const double za = section::HeightAt(model.ground, x);
  // A vertex the optimiser put a hair above the ground is at the ground.
  const double zb = std::min(zSurface, za);
  const double water = section::WaterLevelAt(model, x);
  const std::string zbText = Length(zb);
  // The dialogue takes zu - zb as it is: a line missing or below the surface is typed as zb.
  const std::string zuText =
      water > zb && Read(Length(water)) > Read(zbText) ? Length(water) : zbText;
  const section::Soil& soil =
      model.soils[section::SoilAt(model, x, zb + 1e-9 < za ? zb + 1e-9 : zb)];
  const double toNewtons = ToNewtons(model);
  return {Length(typedX),
          Length(za),
          zbText,
          zuText,
          Typed(section::MeanUnitWeight(model, x, za, zb) * toNewtons, 0),
          Typed(soil.phi, 2),
          Typed(soil.c * toNewtons, 0),
          Typed(section::LoadPressureAt(model, x) * toNewtons, 0)};
}

}  // namespace

std::optional<DialogueReplay> ReplayInDialogue(const Model& model,
                                               const section::PolylineSurface& surface,
                                               int direction, std::string& why) {
  if (surface.points.size() > static_cast<std::size_t>(kMostDialogueSections)) {
    why = "la superficie ha " + std::to_string(surface.points.size()) +
          " vertici, il metodo generale del dialogo al piu' 7 sezioni";
    return {};
  }
  if (model.water.kind == section::WaterKind::Ru) {
    why = "la pressione dell'acqua data con ru non si scrive nelle sezioni del dialogo";
    return {};
  }
  DialogueReplay replay;
  replay.C = Typed(model.seismic.kh, 4);
  SectionTable& table = replay.table;
  table.N = static_cast<float>(surface.points.size());
  const std::size_t count = surface.points.size();
  const double right = surface.points.back().x;
  for (std::size_t index = 0; index < count; ++index) {
    const section::Point& vertex = surface.points[direction > 0 ? index : count - 1 - index];
    const SectionAnswers answers =
        AnswersAt(model, vertex.x, direction > 0 ? vertex.x : right - vertex.x, vertex.z);
    replay.sections.push_back(answers);
    const std::size_t slot = index + 1;
    table.X[slot] = Read(answers[0]);
    table.za[slot] = Read(answers[1]);
    table.zb[slot] = Read(answers[2]);
    table.zu[slot] = Read(answers[3]);
    table.Yt[slot] = Read(answers[4]);
    table.fPrime[slot] = Read(answers[5]);
    table.c[slot] = Read(answers[6]);
    table.q[slot] = Read(answers[7]);
  }
  // The input ends with k = 1, as the dialogue's does.
  table.k = 1;
  try {
    replay.outcome = IterateBishop(table, Read(replay.C));
  } catch (const Failure& failure) {
    // The dialogue would stop on this with its error stop and write no report.
    replay.failure = failure.message;
    return replay;
  }
  if (replay.outcome.end == IterationEnd::Converged) {
    replay.k = table.k;
    replay.kText = ShownCoefficient(table.k);
  }
  return replay;
}

std::optional<float> DialogueK(const Model& model, const section::PolylineSurface& surface,
                               int direction) {
  std::string why;
  const std::optional<DialogueReplay> replay = ReplayInDialogue(model, surface, direction, why);
  if (!replay || !replay->k || !(*replay->k > 0)) return {};
  return replay->k;
}

std::string DialogueAnswers(const DialogueReplay& replay, const std::string& archive,
                            const std::string& description) {
  // "2" chooses the surface of any shape.
  std::vector<std::string> answers = {TextAnswer(archive), TextAnswer(description), replay.C, "2",
                                      std::to_string(replay.sections.size())};
  for (std::size_t index = 0; index < replay.sections.size(); ++index) {
    answers.push_back(std::to_string(index + 1));
    answers.insert(answers.end(), replay.sections[index].begin(), replay.sections[index].end());
  }
  // 0 starts the iteration; "N" accepts the analysis, whose report is written, and "N" ends.
  answers.insert(answers.end(), {"0", "N", "N"});
  std::string text;
  for (const std::string& answer : answers) text += answer + "\n";
  return text;
}

}  // namespace morv
