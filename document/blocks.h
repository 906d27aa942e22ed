#pragma once

// The blocks a calculation report is made of, as both kinds of case build them.

#include <optional>
#include <string>
#include <utility>

#include "case/project_table.h"
#include "document/section_document.h"
#include "drawing/calculation_report.h"

namespace morv {

inline ReportBlock Block(ReportBlock::Kind kind, const std::string& text) {
  ReportBlock block;
  block.kind = kind;
  block.text = text;
  return block;
}

inline ReportBlock TableBlock(ReportTable table) {
  ReportBlock block = Block(ReportBlock::Kind::Table, {});
  block.table = std::move(table);
  return block;
}

// A report with its cover and page headers filled in, and no block yet: the case's project,
// dated today where it names no day, and MORV's version.
inline CalculationReport OpenedReport(const std::optional<ProjectCover>& project,
                                      std::string description, const ReportSettings& settings) {
  CalculationReport report;
  if (project) report.project = *project;
  report.project.given = true;
  if (report.project.date.empty()) report.project.date = ReportDate();
  report.project.version = settings.version;
  report.description = std::move(description);
  report.outputPath = settings.outputPath;
  report.sourceDate = settings.sourceDate;
  return report;
}

}  // namespace morv
