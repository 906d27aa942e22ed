#include "pdf/project_cover.h"

#include <algorithm>

#include "drawing/canvas.h"

namespace morv {

using namespace draw;

std::string FittedText(cairo_t* cr, const std::string& text, double width) {
  if (TextWidth(cr, text) <= width) return text;
  std::string cut = text;
  // Whole UTF-8 characters go, never a part of one.
  while (!cut.empty() && TextWidth(cr, cut + "...") > width) {
    cut.pop_back();
    while (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0x80) cut.pop_back();
    if (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0x80) != 0) cut.pop_back();
  }
  return cut + "...";
}

std::string CutAtWord(cairo_t* cr, const std::string& text, double width) {
  if (TextWidth(cr, text) <= width) return text;
  static const std::string kEllipsis = "\u2026";
  std::string cut;
  for (std::size_t end = text.find(' '); end != std::string::npos; end = text.find(' ', end + 1)) {
    const std::string longer = text.substr(0, end);
    if (TextWidth(cr, longer + kEllipsis) > width) break;
    cut = longer;
  }
  while (!cut.empty() &&
         (cut.back() == ',' || cut.back() == ';' || cut.back() == ':' || cut.back() == '('))
    cut.pop_back();
  return cut.empty() ? FittedText(cr, text, width) : cut + kEllipsis;
}

std::vector<std::string> WrappedText(cairo_t* cr, const std::string& text, double width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(' ', start), text.size());
    const std::string word = text.substr(start, end - start);
    const std::string longer = line.empty() ? word : line + " " + word;
    if (!line.empty() && TextWidth(cr, longer) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
    start = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

double DrawProjectFields(cairo_t* cr, const ProjectCover& project, double y, double valueWidth) {
  const struct {
    const char* name;
    const std::string& value;
  } fields[] = {{"Località", project.site},
                {"Committente", project.client},
                {"Progettista", project.designer},
                {"Data", project.date}};
  for (const auto& field : fields) {
    if (field.value.empty()) continue;
    UseFont(cr, 11);
    TextAt(cr, kSheetWidth / 2 - 10, y, field.name, Horizontal::Right);
    UseFont(cr, 11, FontWeight::Bold);
    for (const std::string& line : WrappedText(cr, field.value, valueWidth)) {
      TextAt(cr, kSheetWidth / 2 + 10, y, line);
      y += 14;
    }
    y += 8;
  }
  return y;
}

}  // namespace morv
