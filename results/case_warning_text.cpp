#include "results/case_warning_text.h"

namespace morv {

std::string CaseWarningsText(const std::vector<CaseWarning>& warnings) {
  if (warnings.empty()) return {};
  std::string text = "Avvisi sul caso:\n";
  for (const CaseWarning& warning : warnings) text += "  ATTENZIONE: " + warning.text + "\n";
  return text;
}

nlohmann::ordered_json CaseWarningsJson(const std::vector<CaseWarning>& warnings) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const CaseWarning& warning : warnings)
    list.push_back({{"kind", warning.kind}, {"text", warning.text}});
  return list;
}

}  // namespace morv
