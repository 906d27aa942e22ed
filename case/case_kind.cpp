#include "case/case_kind.h"

#include "case/case_text.h"
#include "case/section_case.h"
#include "case/section_search_case.h"
#include "case/slope_case.h"

namespace morv {

CaseContents ContentsOf(const toml::table& root) {
  CaseContents contents;
  const bool crossSection = root.contains("ground") || root.contains("units");
  bool dialogueKeys = false;
  for (const char* key : {"C", "L", "H", "Yt", "f", "c", "circle"})
    dialogueKeys = dialogueKeys || root.contains(key);
  contents.kind = !crossSection && dialogueKeys ? CaseKind::DialogueSlope : CaseKind::CrossSection;
  contents.givenSurfaces =
      root.contains(contents.kind == CaseKind::DialogueSlope ? "circle" : "surface");
  contents.search = root.contains("search");
  contents.analysis = root.contains("analysis");
  contents.probability =
      root.contains("probability") || root.contains("random") || root.contains("correlation");
  return contents;
}

CaseContents ContentsOfText(const std::string& text) {
  if (!DeepKeyRefusal(text, "").empty()) return {};
  try {
    return ContentsOf(toml::parse(text));
  } catch (const toml::parse_error&) {
    return {};
  }
}

std::vector<std::string> UnusedTables(const std::string& text, const std::string& name,
                                      CaseCommand command) {
  const CaseContents contents = ContentsOfText(text);
  const bool dialogue = contents.kind == CaseKind::DialogueSlope;
  const char* surfaces = dialogue ? "[[circle]]" : "[[surface]]";
  std::vector<std::string> notes;
  // The [search] table read as morv search reads it, for the commands that do not search.
  const auto readSearch = [&] {
    if (dialogue)
      ReadCaseText(text, name);
    else
      ReadSectionSearchText(text, name);
  };
  // The tables of the probabilistic analysis read as morv probability reads them.
  const auto readProbability = [&] {
    if (!contents.probability) return;
    ReadSectionSearchText(text, name);
    notes.push_back(name +
                    ": [probability] non usata: l'analisi probabilistica e' di "
                    "morv probability");
  };
  switch (command) {
    case CaseCommand::Probability:
      // Which of the given surfaces and [search] it uses depends on its mode: the command
      // says it.
      break;
    case CaseCommand::Check:
      readProbability();
      if (contents.search) {
        readSearch();
        notes.push_back(name +
                        ": [search] non usata: morv check analizza le superfici date, "
                        "la ricerca e' di morv search");
      }
      break;
    case CaseCommand::Search:
      readProbability();
      // The cross-section's search reads its given surfaces with the rest of the section; the
      // dialogue slope's reads the slope alone.
      if (dialogue && (contents.givenSurfaces || contents.analysis))
        ReadSectionCaseText(text, name, Surfaces::Optional);
      if (contents.givenSurfaces)
        notes.push_back(name + ": " + surfaces +
                        " non usate: morv search cerca le superfici "
                        "critiche; le superfici date le analizza morv check");
      if (dialogue && contents.analysis)
        notes.push_back(name +
                        ": [analysis] non usata: il pendio del dialogo si cerca con il "
                        "metodo del dialogo (Fellenius, n strisce)");
      break;
    case CaseCommand::Report:
      // The report adds the chapter of the probabilistic analysis.
      if (contents.givenSurfaces && contents.search) {
        readSearch();
        notes.push_back(name + ": [search] non usata: il rapporto analizza le superfici date " +
                        surfaces);
      }
      break;
  }
  return notes;
}

}  // namespace morv
