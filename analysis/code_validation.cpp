#include "analysis/code_validation.h"

#include <stdexcept>

#include "analysis/section_search.h"
#include "case/section_search_case.h"

namespace morv {

namespace {

using namespace section;

const ValidationCase kCases[] = {
#include "validation_cases.inc"
};

struct Published {
  const char* file;
  const char* problem;
  const char* source;
  Method method;
  double k;
  int decimals;
};

// The values as their sources print them: Fredlund and Krahn's table of case 1, and the
// referee's answer to the ACADS problem.
const Published kPublished[] = {
    {"fredlund-krahn-1.toml", "pendio 2:1 alto 10 m, terreno asciutto, cerchio dato",
     "Fredlund e Krahn (1977), caso 1", Method::Ordinary, 1.928, 3},
    {"fredlund-krahn-1.toml", "pendio 2:1 alto 10 m, terreno asciutto, cerchio dato",
     "Fredlund e Krahn (1977), caso 1", Method::Bishop, 2.080, 3},
    {"fredlund-krahn-1.toml", "pendio 2:1 alto 10 m, terreno asciutto, cerchio dato",
     "Fredlund e Krahn (1977), caso 1", Method::Spencer, 2.073, 3},
    {"fredlund-krahn-1.toml", "pendio 2:1 alto 10 m, terreno asciutto, cerchio dato",
     "Fredlund e Krahn (1977), caso 1", Method::MorgensternPriceConstant, 2.076, 3},
    // Published as Janbu's simplified method; the value with f0 is the one it matches.
    {"fredlund-krahn-1.toml", "pendio 2:1 alto 10 m, terreno asciutto, cerchio dato",
     "Fredlund e Krahn (1977), caso 1", Method::JanbuCorrected, 2.041, 3},
    {"acads-1a.toml", "pendio 2:1 alto 10 m, terreno asciutto, cerchio critico cercato",
     "ACADS, problema 1(a) (Giam e Donald, 1989)", Method::Bishop, 1.00, 2},
};

const char* TextOf(const std::string& file) {
  for (const ValidationCase& c : kCases)
    if (file == c.file) return c.text;
  throw std::logic_error("validation case not built in: " + file);
}

// The k of `method` on the case: on its first given surface, or on the critical surface of its
// search, which the method ranks.
std::optional<double> KOf(const std::string& file, Method method, unsigned threads,
                          std::string& why) {
  const SectionSearchCase found = ReadSectionSearchText(TextOf(file), file);
  if (!found.section.surfaces.empty()) {
    SlicedSurface sliced;
    if (SliceSurface(found.section.model, found.section.surfaces.front(), found.section.slices,
                     sliced) != SlicingStatus::Sliced) {
      why = "la superficie non si divide in strisce";
      return std::nullopt;
    }
    const MethodResult result = Solve(method, sliced);
    if (!result.k) why = std::string(EndingText(result.ending));
    return result.k;
  }
  const SectionSearchOutcome outcome = RunSectionSearch(found, threads, nullptr);
  for (const KindSearch* kind : {&outcome.circles, &outcome.polylines}) {
    if (!kind->asked || kind->lowest.empty()) continue;
    if (kind->method != method) {
      why = "la ricerca ordina con un altro metodo";
      return std::nullopt;
    }
    return kind->lowest.front().k;
  }
  why = "nessuna superficie ammissibile";
  return std::nullopt;
}

}  // namespace

const std::vector<ValidationCase>& ValidationCases() {
  static const std::vector<ValidationCase> cases(std::begin(kCases), std::end(kCases));
  return cases;
}

std::vector<ValidationRow> RunValidation(unsigned threads) {
  std::vector<ValidationRow> rows;
  for (const Published& p : kPublished) {
    ValidationRow row;
    row.file = p.file;
    row.problem = p.problem;
    row.source = p.source;
    row.method = p.method;
    row.published = p.k;
    row.publishedDecimals = p.decimals;
    row.k = KOf(p.file, p.method, threads, row.why);
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<std::string> ValidationReferences() {
  return {
      "Fredlund D.G., Krahn J. (1977). Comparison of slope stability methods of analysis. "
      "Canadian Geotechnical Journal 14(3), 429-439.",
      "Giam P.S.K., Donald I.B. (1989). Example problems for testing soil slope stability "
      "programs. Civil Engineering Research Report 8/1989, Monash University; Donald I.B., "
      "Giam P.S.K. (1989). Soil slope stability programs review. ACADS, Melbourne.",
  };
}

}  // namespace morv
