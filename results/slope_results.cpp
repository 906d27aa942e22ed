#include "results/slope_results.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "case/project_table.h"
#include "core/constants.h"
#include "core/limit_text.h"
#include "results/verdict_text.h"
#include "slope_search/lattice.h"
#include "text/number_format.h"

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

// One value of the JSON output, already written (a number, a text in quotes), or an object
// or an array of values. The numbers are written here rather than by the JSON library,
// which would write the double that a float widens to.
struct JsonValue {
  enum class Kind { Written, Object, Array } kind = Kind::Written;
  std::string written;
  std::vector<std::pair<std::string, JsonValue>> members;
  std::vector<JsonValue> items;

  static JsonValue Text(const std::string& text) { return {Kind::Written, Quoted(text), {}, {}}; }
  static JsonValue Raw(std::string number) { return {Kind::Written, std::move(number), {}, {}}; }
  static JsonValue Object() { return {Kind::Object, {}, {}, {}}; }
  static JsonValue Array() { return {Kind::Array, {}, {}, {}}; }

  JsonValue& Add(const std::string& key, JsonValue value) {
    members.emplace_back(key, std::move(value));
    return *this;
  }

  // Laid out as the JSON library lays out with an indent of 2, one member to a line.
  void Write(std::string& out, int depth) const {
    const std::string inner(2 * (depth + 1), ' ');
    const std::string outer(2 * depth, ' ');
    if (kind == Kind::Written) {
      out += written;
    } else if (kind == Kind::Object) {
      if (members.empty()) {
        out += "{}";
        return;
      }
      out += "{\n";
      for (std::size_t index = 0; index < members.size(); ++index) {
        out += inner + Quoted(members[index].first) + ": ";
        members[index].second.Write(out, depth + 1);
        out += index + 1 < members.size() ? ",\n" : "\n";
      }
      out += outer + "}";
    } else {
      if (items.empty()) {
        out += "[]";
        return;
      }
      out += "[\n";
      for (std::size_t index = 0; index < items.size(); ++index) {
        out += inner;
        items[index].Write(out, depth + 1);
        out += index + 1 < items.size() ? ",\n" : "\n";
      }
      out += outer + "]";
    }
  }

  static std::string Quoted(const std::string& text) { return nlohmann::json(text).dump(); }
};

// A number with the text the dialogue writes or reads for it beside it: "k" and "k_text".
void AddNumber(JsonValue& object, const std::string& key, float value, const std::string& text) {
  object.Add(key, JsonValue::Raw(JsonNumber(value)));
  object.Add(key + "_text", JsonValue::Text(text));
}

JsonValue Warnings(const std::vector<std::string>& warnings) {
  JsonValue array = JsonValue::Array();
  for (const std::string& warning : warnings) array.items.push_back(JsonValue::Text(warning));
  return array;
}

// k, b1, b2 and R of a circle, with its verdict and its warnings.
void AddCircle(JsonValue& object, const SearchCase& found, const FoundCircle& circle) {
  AddNumber(object, "k", circle.k, ShownCoefficient(circle.k));
  object.Add("verdict", JsonValue::Text(Verdict(circle.k)));
  AddNumber(object, "b1", found.space.b1.ValueAt(circle.at.b1), CentimetreText(circle.at.b1));
  AddNumber(object, "b2", found.space.b2.ValueAt(circle.at.b2), CentimetreText(circle.at.b2));
  AddNumber(object, "R", found.space.R.ValueAt(circle.at.R), CentimetreText(circle.at.R));
  object.Add("warnings", Warnings(CircleWarnings(found, circle.at)));
}

std::string SliceList(const std::vector<int>& slices) {
  std::string text;
  for (std::size_t index = 0; index < slices.size(); ++index) {
    if (index > 0) text += index + 1 == slices.size() ? " e " : ", ";
    text += std::to_string(slices[index]);
  }
  return text;
}

}  // namespace

std::string JsonNumber(float value) {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}

std::vector<std::string> EdgeWarnings(const SearchCase& found, const LatticePoint& circle) {
  std::vector<std::string> warnings;
  const struct {
    const char* name;
    const LatticeAxis& axis;
    int at;
  } values[] = {{"b1", found.space.b1, circle.b1},
                {"b2", found.space.b2, circle.b2},
                {"R", found.space.R, circle.R}};
  // A range of one value is a value the user fixed, not one the search looked along.
  for (const auto& value : values)
    if (value.axis.first() != value.axis.last() &&
        (value.at == value.axis.first() || value.at == value.axis.last()))
      warnings.push_back(
          std::string(value.name) + " = " + CentimetreText(value.at) +
          " all'estremo del suo intervallo: il cerchio critico vero puo' stare oltre");
  return warnings;
}

std::vector<std::string> CircleWarnings(const SearchCase& found, const LatticePoint& circle) {
  const EvaluatedCircle evaluated =
      EvaluateCircleFully(found.Slope(), found.space.b1.ValueAt(circle.b1),
                          found.space.b2.ValueAt(circle.b2), found.space.R.ValueAt(circle.R));
  const std::vector<int> negative = SlicesResistingNegatively(evaluated.slices);
  std::vector<std::string> warnings;
  if (!negative.empty())
    warnings.push_back((negative.size() == 1 ? "forza resistente negativa nella striscia "
                                             : "forza resistente negativa nelle strisce ") +
                       SliceList(negative) + " (pressione dell'acqua)");
  for (std::string& edge : EdgeWarnings(found, circle)) warnings.push_back(std::move(edge));
  return warnings;
}

std::string ResultTable(const SearchCase& found, const SearchResult& result, double seconds) {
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
    for (const std::string& warning : CircleWarnings(found, circle.at))
      text += std::string(45, ' ') + "attenzione: " + warning + "\n";
  }
  text += "\nMetodo di Fellenius, " + found.n.text + " strisce, C = " + found.C.text + "\n";
  text += "Cerchi ammissibili valutati: " + std::to_string(result.admissible) + "\n";
  if (result.failures > 0)
    text += "Cerchi scartati per errore di calcolo: " + std::to_string(result.failures) + "\n";
  text += "Tempo: " + Seconds(seconds) + " s\n";
  return text;
}

std::string ResultJson(const SearchCase& found, const SearchResult& result, double seconds) {
  JsonValue object = JsonValue::Object();
  object.Add("kind", JsonValue::Text("dialogue-slope"));
  object.Add("method", JsonValue::Text("dialogue"));
  AddCircle(object, found, result.best.front());
  object.Add("n", JsonValue::Raw(found.n.text));
  AddNumber(object, "C", found.C.value, found.C.text);
  object.Add("evaluated", JsonValue::Raw(std::to_string(result.verdicts.Tried())));
  object.Add("circles", JsonValue::Raw(std::to_string(result.admissible)));
  object.Add("failures", JsonValue::Raw(std::to_string(result.failures)));
  // Every verdict but the admissible one, with its count, so that a tool can tell why the
  // circles tried and the circles admissible differ.
  JsonValue refused = JsonValue::Object();
  for (std::size_t index = 0; index < kCircleVerdictCount; ++index) {
    const auto verdict = static_cast<CircleVerdict>(index);
    if (verdict != CircleVerdict::Admissible)
      refused.Add(VerdictKey(verdict), JsonValue::Raw(std::to_string(result.verdicts[verdict])));
  }
  object.Add("refused", std::move(refused));
  if (found.project) {
    JsonValue project = JsonValue::Object();
    for (const auto& [key, text] : ProjectKeys(*found.project))
      project.Add(key, JsonValue::Text(text));
    object.Add("project", project);
  }
  // Milliseconds are all that a time measured once can tell.
  char time[32];
  const auto written = std::to_chars(time, time + sizeof time, std::round(seconds * 1000) / 1000);
  object.Add("seconds", JsonValue::Raw(std::string(time, written.ptr)));
  JsonValue best = JsonValue::Array();
  for (const FoundCircle& circle : result.best) {
    JsonValue entry = JsonValue::Object();
    AddCircle(entry, found, circle);
    best.items.push_back(std::move(entry));
  }
  object.Add("best", std::move(best));
  std::string text;
  object.Write(text, 0);
  return text + "\n";
}

}  // namespace morv
