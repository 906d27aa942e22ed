#include "search/search_report.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "console/number_format.h"
#include "core/constants.h"
#include "core/limit_text.h"
#include "search/lattice.h"

namespace morv {

namespace {

std::string Verdict(float k) {
  const std::string admissible = LimitText(kAdmissibleCoefficient, 1);
  return k >= kAdmissibleCoefficient ? "sufficiente (k >= " + admissible + ")"
                                     : "insufficiente (k < " + admissible + ")";
}

std::string RightAligned(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", seconds);
  return text;
}

}  // namespace

std::string ShownCoefficient(float k) {
  const std::string plain = FormatPlain(k);
  // The sign position is a blank for a value that is not negative, and one blank follows.
  const std::string number = plain.substr(0, plain.size() - 1);
  return number.front() == ' ' ? number.substr(1) : number;
}

std::string ResultTable(const SearchResult& result, double seconds) {
  std::string text =
      "Cerchi di minimo k trovati (b1, b2 e R come si scrivono nel dialogo, che per questi\n"
      "valori mostra esattamente lo stesso k):\n"
      "\n"
      "     b1(m)     b2(m)      R(m)            k  verifica\n";
  for (const FoundCircle& circle : result.best) {
    text += RightAligned(CentimetreText(circle.at.b1), 10) +
            RightAligned(CentimetreText(circle.at.b2), 10) +
            RightAligned(CentimetreText(circle.at.R), 10) +
            RightAligned(ShownCoefficient(circle.k), 13) + "  " + Verdict(circle.k) + "\n";
  }
  text += "\nCerchi ammissibili valutati: " + std::to_string(result.admissible) + "\n";
  if (result.failures > 0)
    text += "Cerchi scartati per errore di calcolo: " + std::to_string(result.failures) + "\n";
  text += "Tempo: " + Seconds(seconds) + " s\n";
  return text;
}

std::string ResultJson(const SearchCase& found, const SearchResult& result, double seconds) {
  nlohmann::ordered_json best = nlohmann::ordered_json::array();
  for (const FoundCircle& circle : result.best) {
    best.push_back({{"k", ShownCoefficient(circle.k)},
                    {"b1", CentimetreText(circle.at.b1)},
                    {"b2", CentimetreText(circle.at.b2)},
                    {"R", CentimetreText(circle.at.R)}});
  }
  const FoundCircle& critical = result.best.front();
  const nlohmann::ordered_json object = {{"k", ShownCoefficient(critical.k)},
                                         {"b1", CentimetreText(critical.at.b1)},
                                         {"b2", CentimetreText(critical.at.b2)},
                                         {"R", CentimetreText(critical.at.R)},
                                         {"n", static_cast<int>(found.n.value)},
                                         {"circles", result.admissible},
                                         {"failures", result.failures},
                                         {"seconds", seconds},
                                         {"best", best}};
  return object.dump(2) + "\n";
}

}  // namespace morv
