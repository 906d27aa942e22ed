#pragma once

// The blocks a calculation report is made of, as both kinds of case build them.

#include <string>
#include <utility>

#include "drawing/drawing.h"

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

}  // namespace morv
