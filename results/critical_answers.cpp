#include "results/critical_answers.h"

#include <vector>

#include "slope_search/lattice.h"
#include "text/entry_parsing.h"

namespace morv {

namespace {

// The review of one slice: its number, then Yt, f', z, h, c and q, where an empty answer
// keeps the value the slice has.
void ReviewSlice(std::vector<std::string>& answers, int slice, const SearchCase& found,
                 bool setsWater, bool setsLoad) {
  answers.push_back(std::to_string(slice));
  answers.insert(answers.end(), {"", "", ""});
  answers.push_back(setsWater ? found.h.text : "");
  answers.push_back("");
  answers.push_back(setsLoad ? found.q.text : "");
}

}  // namespace

std::string CriticalAnswers(const SearchCase& found, const LatticePoint& circle) {
  // "1" chooses the circular surface.
  std::vector<std::string> answers = {TextAnswer(found.archive),
                                      TextAnswer(found.description),
                                      found.C.text,
                                      "1",
                                      found.L.text,
                                      found.H.text,
                                      found.Yt.text,
                                      found.fPrime.text,
                                      found.c.text,
                                      CentimetreText(circle.b1),
                                      CentimetreText(circle.b2),
                                      CentimetreText(circle.R),
                                      found.n.text};
  // Every slice starts with no water table and no load; the review gives them the case's.
  const bool setsWater = found.h.value != kNoWaterTable;
  const bool setsLoad = found.q.value != 0;
  if (setsWater || setsLoad) {
    for (int slice = 1; slice <= static_cast<int>(found.n.value); ++slice)
      ReviewSlice(answers, slice, found, setsWater, setsLoad);
  }
  // -1 ends the review; any answer but "S" to "ALTRO CERCHIO DI PROVA" ends the run.
  answers.insert(answers.end(), {"-1", "N"});
  std::string text;
  for (const std::string& answer : answers) text += answer + "\n";
  return text;
}

}  // namespace morv
