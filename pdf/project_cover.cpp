#include "pdf/project_cover.h"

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

double DrawProjectFields(cairo_t* cr, const ProjectCover& project, double y, double valueWidth) {
  const struct {
    const char* name;
    const std::string& value;
  } fields[] = {{"Localita'", project.site},
                {"Committente", project.client},
                {"Progettista", project.designer},
                {"Data", project.date}};
  for (const auto& field : fields) {
    if (field.value.empty()) continue;
    UseFont(cr, 11);
    TextAt(cr, kSheetWidth / 2 - 10, y, field.name, Horizontal::Right);
    UseFont(cr, 11, FontWeight::Bold);
    TextAt(cr, kSheetWidth / 2 + 10, y, FittedText(cr, field.value, valueWidth));
    y += 22;
  }
  return y;
}

}  // namespace morv
