#include "app/check_command.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/output_directory.h"
#include "console/failure.h"
#include "console/fixed_text.h"
#include "console/output_file.h"
#include "drawing/drawing.h"
#include "search/case_circle.h"
#include "search/slice_warning_text.h"
#include "search/verification_report.h"
#include "section_case/case_file.h"
#include "section_case/project_table.h"

namespace morv {

namespace {

namespace fs = std::filesystem;
using namespace section;
using Json = nlohmann::ordered_json;

// The slice counts on which the dialogue's slope is analysed beside its own k.
constexpr int kDialogueCounts[] = {6, 12, 25, 50, 100, 200};

// One method on one surface with one count of slices.
struct Analysis {
  int sliceCount = 0;
  SlicedSurface sliced;
  MethodResult result;
};

struct SurfaceReport {
  SlicingStatus status = SlicingStatus::Sliced;
  std::optional<VerificationOutcome> verification;
  std::optional<float> dialogueK;  // the dialogue's own k on this circle
  std::string dialogueProblem;     // why the dialogue has none
  std::vector<Analysis> analyses;
};

std::vector<SurfaceReport> Analyse(const SectionCase& found) {
  std::vector<SurfaceReport> reports;
  for (std::size_t i = 0; i < found.surfaces.size(); ++i) {
    SurfaceReport report;
    std::vector<int> counts{found.slices};
    if (found.dialogueSlope) {
      counts.assign(std::begin(kDialogueCounts), std::end(kDialogueCounts));
      const DialogueSlopeCase& slope = *found.dialogueSlope;
      const DialogueCircle& circle = slope.circles[i];
      const EvaluatedCircle evaluated = EvaluateCaseCircle(slope, circle);
      if (evaluated.outcome.verdict == CircleVerdict::Admissible)
        report.dialogueK = evaluated.outcome.k;
      else if (evaluated.outcome.verdict == CircleVerdict::AboveGround)
        report.dialogueProblem = "il cerchio esce in aria";
      else
        report.dialogueProblem = "nessun k";
    }
    for (const int count : counts) {
      SlicedSurface sliced;
      report.status = SliceSurface(found.model, found.surfaces[i], count, sliced);
      if (report.status != SlicingStatus::Sliced) break;
      for (const Method method : found.methods) {
        Analysis analysis{count, sliced, Solve(method, sliced)};
        report.analyses.push_back(std::move(analysis));
      }
    }
    if (found.verification && report.status == SlicingStatus::Sliced)
      report.verification = VerifySurface(found, found.surfaces[i]);
    reports.push_back(std::move(report));
  }
  return reports;
}

// Every given surface in every combination: a surface that cannot be sliced has no design k,
// and fails the check.
DesignVerdict CheckDesignVerdict(const std::vector<SurfaceReport>& reports) {
  std::vector<LabelledOutcome> labelled;
  for (std::size_t i = 0; i < reports.size(); ++i) {
    const std::string number = std::to_string(i + 1);
    labelled.push_back({"superficie " + number, "surface-" + number,
                        reports[i].verification ? &*reports[i].verification : nullptr});
  }
  return SummariseVerdict(labelled);
}

std::string SurfaceTitle(const Surface& surface) {
  if (const Circle* circle = std::get_if<Circle>(&surface))
    return "cerchio di centro (" + FixedText(circle->centre.x, 2) + ", " + FixedText(circle->centre.z, 2) +
           ") e raggio " + FixedText(circle->radius, 2);
  const Polyline& points = std::get<PolylineSurface>(surface).points;
  return "poligonale di " + std::to_string(points.size()) + " punti";
}

constexpr const char* kSeismicTreatment =
    "C nel dialogo: C (Yt z + q) cos i nelle forze di scorrimento, senza effetto sulla forza "
    "normale; nei metodi a molte strisce: kh = C, forza orizzontale C W nel baricentro di ogni "
    "striscia, anche sulla forza normale; kv = 0";

std::string Table(const SectionCase& found, const std::vector<SurfaceReport>& reports) {
  std::ostringstream out;
  const Model& m = found.model;
  if (!m.description.empty()) out << m.description << "\n";
  out << "Unita': forze in " << ForceUnit(m.units) << ", pressioni in " << PressureUnit(m.units)
      << "; k richiesto " << FixedText(found.required, 2)
      << (found.verification ? " (colonna Giudizio)" : "") << "\n";
  if (found.dialogueSlope) out << kSeismicTreatment << "\n";
  if (found.verification) out << VerificationHeaderText(*found.verification, "", &found.model);
  for (std::size_t i = 0; i < reports.size(); ++i) {
    const SurfaceReport& report = reports[i];
    out << "\nSuperficie " << i + 1 << ": " << SurfaceTitle(found.surfaces[i]) << "\n";
    if (report.dialogueK)
      out << "  Dialogo (Fellenius, " << found.dialogueSlope->circles[i].n
          << " strisce):  k = " << FixedText(*report.dialogueK, 6) << "\n";
    else if (found.dialogueSlope)
      out << "  Dialogo: " << report.dialogueProblem << "\n";
    if (report.status != SlicingStatus::Sliced) {
      out << "  " << SlicingReason(report.status) << "\n";
      continue;
    }
    if (!report.analyses.empty()) {
      const SlicedSurface& sliced = report.analyses.front().sliced;
      if (sliced.momentCentreKind == MomentCentreKind::EndsAndDeepest)
        out << "  Fellenius e Bishop: momenti attorno a (" << FixedText(sliced.momentCentre.x, 2) << ", "
            << FixedText(sliced.momentCentre.z, 2)
            << "), centro del cerchio per gli estremi e il punto piu' basso\n";
    }
    out << "  Metodo                                    Strisce      k  Giudizio  Iter.  Avvisi\n";
    for (const Analysis& a : report.analyses) {
      char line[160];
      const MethodResult& r = a.result;
      const std::string k = r.k ? FixedText(*r.k, 3) : "-";
      const char* verdict = !r.k ? "-" : (*r.k >= found.required ? "verificata" : "NON verif.");
      // The count asked for and, where edges on the breaks added some, the count used.
      std::string count = std::to_string(a.sliceCount);
      if (a.sliced.slices.size() != static_cast<std::size_t>(a.sliceCount))
        count += " (" + std::to_string(a.sliced.slices.size()) + ")";
      std::snprintf(line, sizeof line, "  %-38s %9s %6s  %-9s %5d  ",
                    std::string(MethodTitle(r.method)).c_str(), count.c_str(), k.c_str(), verdict,
                    r.iterations);
      out << line << SliceWarningSummary(r) << "\n";
    }
    if (report.verification) out << VerificationRowsText(*report.verification, "  ");
  }
  if (found.verification) out << "\n" << DesignVerdictText(CheckDesignVerdict(reports), "");
  return out.str();
}

Json OptionalNumber(const std::optional<double>& value) {
  return value ? Json(*value) : Json(nullptr);
}

Json SlicesJson(const Model& model, const Analysis& a, bool rigorous) {
  Json slices = Json::array();
  for (std::size_t i = 0; i < a.sliced.slices.size(); ++i) {
    const Slice& s = a.sliced.slices[i];
    Json slice = {{"x", s.x},
                  {"width", s.width},
                  {"alpha", s.Alpha() * 180 / M_PI},
                  {"W", s.W},
                  {"u", s.u},
                  {"soil", model.soils[s.soil].name}};
    if (!a.result.forces.empty()) {
      const SliceForces& f = a.result.forces[i];
      slice["N_prime"] = f.NPrime;
      slice["S"] = f.S;
      if (rigorous) {
        slice["E"] = f.E;
        slice["X"] = f.X;
      }
    }
    slices.push_back(slice);
  }
  return slices;
}

bool Rigorous(Method method) { return method != Method::Ordinary && method != Method::Bishop; }

std::string JsonText(const SectionCase& found, const std::vector<SurfaceReport>& reports) {
  Json root = {{"kind", "section"},
               {"description", found.model.description},
               {"units", UnitsName(found.model.units)},
               {"required", found.required}};
  if (found.dialogueSlope) root["seismic_treatment"] = kSeismicTreatment;
  if (found.project) {
    Json project = Json::object();
    for (const auto& [key, text] : ProjectKeys(*found.project)) project[key] = text;
    root["project"] = project;
  }
  Json surfaces = Json::array();
  for (std::size_t i = 0; i < reports.size(); ++i) {
    const SurfaceReport& report = reports[i];
    Json surface = {{"surface", SurfaceTitle(found.surfaces[i])}};
    if (found.dialogueSlope) {
      surface["dialogue"] = {{"n", found.dialogueSlope->circles[i].n},
                             {"k", report.dialogueK ? Json(*report.dialogueK) : Json(nullptr)}};
    }
    if (report.status != SlicingStatus::Sliced) surface["problem"] = SlicingReason(report.status);
    Json methods = Json::array();
    for (const Analysis& a : report.analyses) {
      const MethodResult& r = a.result;
      Json warnings = Json::array();
      for (const SliceWarning& w : r.warnings) {
        Json warning = {{"slice", w.slice + 1},
                        {"kind", std::string(WarningKey(w.kind))},
                        {"value", w.value},
                        {"text", SliceWarningText(w)}};
        if (w.kind == WarningKind::FaceShear) warning["limit"] = w.limit;
        warnings.push_back(warning);
      }
      Json method = {{"method", MethodKey(r.method)},
                     {"k", OptionalNumber(r.k)},
                     {"iterations", r.iterations},
                     {"ending", EndingText(r.ending)},
                     {"slice_count", a.sliced.slices.size()},
                     {"slice_count_requested", a.sliceCount},
                     {"warnings", warnings}};
      if (r.lambda) method["lambda"] = *r.lambda;
      if (r.thetaDegrees) method["theta"] = *r.thetaDegrees;
      if (r.momentCentre) method["moment_centre"] = {r.momentCentre->x, r.momentCentre->z};
      method["slices"] = SlicesJson(found.model, a, Rigorous(r.method));
      methods.push_back(method);
    }
    surface["methods"] = methods;
    if (report.verification) surface["verification"] = VerificationJson(*report.verification);
    surfaces.push_back(surface);
  }
  root["surfaces"] = surfaces;
  if (found.verification) root["design_verdict"] = DesignVerdictJson(CheckDesignVerdict(reports));
  return root.dump(2) + "\n";
}

std::string Csv(const SectionCase& found, const SurfaceReport& report) {
  const Model& m = found.model;
  std::ostringstream out;
  out << "# forze in " << ForceUnit(m.units) << ", pressioni in " << PressureUnit(m.units)
      << ", lunghezze in m, angoli in gradi\n";
  out << "method,slice_count,slice,x,width,alpha,W,u,soil,N_prime,S,E,X\n";
  for (const Analysis& a : report.analyses) {
    for (std::size_t i = 0; i < a.sliced.slices.size(); ++i) {
      const Slice& s = a.sliced.slices[i];
      out << MethodKey(a.result.method) << "," << a.sliced.slices.size() << "," << i + 1 << ","
          << s.x << "," << s.width << "," << s.Alpha() * 180 / M_PI << "," << s.W << "," << s.u
          << ",\"" << m.soils[s.soil].name << "\"";
      if (!a.result.forces.empty()) {
        const SliceForces& f = a.result.forces[i];
        out << "," << f.NPrime << "," << f.S;
        if (Rigorous(a.result.method)) out << "," << f.E << "," << f.X;
        else out << ",,";
      } else {
        out << ",,,,";
      }
      out << "\n";
    }
  }
  return out.str();
}

// Through the one writer of every output: the whole file or nothing, never a half.
bool WriteWhole(const fs::path& path, const std::string& text, std::string& why) {
  return WriteWholeFile(path.string(), text, why);
}

CrossSectionDrawing DrawingOf(const SectionCase& found, const std::vector<SurfaceReport>& reports) {
  CrossSectionDrawing drawing;
  drawing.model = found.model;
  for (std::size_t i = 0; i < reports.size(); ++i) {
    CrossSectionDrawing::DrawnSurface surface;
    surface.surface = found.surfaces[i];
    for (const Analysis& a : reports[i].analyses) {
      if (surface.slices.slices.empty()) surface.slices = a.sliced;
      if (a.result.k && (!surface.lowestK || *a.result.k < *surface.lowestK)) {
        surface.lowestK = a.result.k;
        surface.method = std::string(MethodTitle(a.result.method));
      }
    }
    drawing.surfaces.push_back(std::move(surface));
  }
  return drawing;
}

int WriteOutputs(const fs::path& directory, const SectionCase& found,
                 const std::vector<SurfaceReport>& reports) {
  std::string why;
  for (std::size_t i = 0; i < reports.size(); ++i) {
    if (!WriteWhole(directory / ("slices-" + std::to_string(i + 1) + ".csv"), Csv(found, reports[i]),
                    why)) {
      std::cerr << "morv: " << why << "\n";
      return kCannotCreate;
    }
  }
  const DrawingModule* module = LoadDrawingModule(why);
  if (module == nullptr) {
    std::cerr << "morv: section.svg e section.png non scritti: " << why << "\n";
    return kUnavailable;
  }
  DrawingFiles files{(directory / "section").string(), ExistingOutput::Replace, {}};
  switch (module->drawCrossSection(DrawingOf(found, reports), files)) {
    case DrawingOutcome::Written:
      return 0;
    case DrawingOutcome::NotDrawable:
      // A picture the data cannot make is a warning: the text outputs stand.
      std::cerr << "morv: attenzione: " << files.why << "\n";
      return 0;
    case DrawingOutcome::NotWritten:
      break;
  }
  std::cerr << "morv: " << files.why << "\n";
  return kCannotCreate;
}

}  // namespace

int RunCheckCommand(const CheckRequest& request) {
  SectionCase found;
  try {
    found = ReadSectionCaseFile(request.casePath);
  } catch (const SectionCaseError& error) {
    std::cerr << "morv: " << error.what() << "\n";
    return kDataError;
  }
  if (!request.outDirectory.empty() && !MakeOutputDirectory(request.outDirectory))
    return kCannotCreate;
  const std::vector<SurfaceReport> reports = Analyse(found);
  std::cout << (request.json ? JsonText(found, reports) : Table(found, reports)) << std::flush;
  if (request.outDirectory.empty()) return 0;
  return WriteOutputs(request.outDirectory, found, reports);
}

std::string CheckHelp() { return std::string(kSectionCaseKeys) + "\n" + kVerificationKeys; }

}  // namespace morv
