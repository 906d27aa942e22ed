#pragma once

// What a case is, decided from its top keys in this one place, and what each command does
// with each of its tables. A case is the dialogue's slope when it gives the dialogue's keys
// (C, L, H, Yt, f, c or [[circle]]) and neither ground nor units; any other case is a
// cross-section, whose reader says what it lacks. Every command reads every table of a case
// and refuses a wrong one alike; what a command does not use it says, in a note on standard
// error, and never leaves out in silence:
//
//                       morv check            morv search               morv report
//   given surfaces      analysed (required)   read, not searched: noted analysed
//   [search]            read, not used: noted the search's keys         used only without given
//                                                                        surfaces, else noted
//   [analysis] of the   its methods and       read, not used: noted     its methods and slices
//   dialogue's slope    slices                (the dialogue's method)
//   [probability]       read, not used: noted read, not used: noted     its chapter
//
// morv probability uses [probability] and, in its surface mode, the given surfaces (else the
// search's critical surface); in its search mode it notes the given surfaces as not used.

#include <toml++/toml.h>

#include <string>
#include <vector>

namespace morv {

enum class CaseKind { CrossSection, DialogueSlope };

struct CaseContents {
  CaseKind kind = CaseKind::CrossSection;
  bool givenSurfaces = false;  // [[surface]], or [[circle]] on the dialogue's slope
  bool search = false;         // a [search] table
  bool analysis = false;       // an [analysis] table: the methods and slices of given surfaces
  bool probability = false;    // [probability], [[random]] or [[correlation]]
};

CaseContents ContentsOf(const toml::table& root);
// A text that is no TOML is taken for a cross-section, whose reader then says what is wrong.
CaseContents ContentsOfText(const std::string& text);

enum class CaseCommand { Check, Search, Report, Probability };

// The tables of the case that `command` reads but does not use, each read by its own reader
// (so that a wrong one is refused as every command refuses it), and the note that says so,
// one line each in Italian. Throws CaseError.
std::vector<std::string> UnusedTables(const std::string& text, const std::string& name,
                                      CaseCommand command);

}  // namespace morv
