#pragma once

// The calculation report as the drawing module sets it: its cover, its headers and its blocks
// in order, every text and number already chosen.

#include <string>
#include <vector>

#include "drawing/cover_data.h"
#include "drawing/drawing_data.h"

namespace morv {

// A table of a report: every cell already written as text.
struct ReportTable {
  std::vector<std::string> heads;
  std::vector<std::vector<std::string>> rows;
  // Columns set flush left (texts); the others are set flush right (numbers).
  std::vector<bool> leftAligned;
  bool small = false;  // a long table, set in a smaller type
};

// One piece of a report, set in order down the pages.
struct ReportBlock {
  enum class Kind {
    Chapter,    // a numbered chapter's title; it starts a new page
    Heading,    // a paragraph's title
    Paragraph,  // text wrapped to the width of the page
    Table,
    Section,  // the cross-section drawn to scale, with `text` as its caption
    Map,      // the map of k over the centres, with `text` as its caption
    Verdict,  // the verdict in large type: `text`, green when `favourable`, red otherwise
  };
  Kind kind = Kind::Paragraph;
  std::string text;
  ReportTable table;
  CrossSectionDrawing section;
  CentreMapDrawing map;
  bool favourable = true;
};

// `morv report CASE.toml -o OUT.pdf`: the calculation report of a case, every text and number
// chosen by the program, set on A4 by the drawing module.
struct CalculationReport {
  ProjectCover project;     // its date and MORV's version always filled in
  std::string description;  // the case's, in every page's header
  std::string outputPath;
  long long sourceDate = 0;  // the PDF's creation date, in seconds since 1970
  std::vector<ReportBlock> blocks;
};

}  // namespace morv
