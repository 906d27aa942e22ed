#include "pdf/report_html.h"

#include <cairo-svg.h>

#include <string_view>

#include "drawing/canvas.h"

namespace morv {

namespace {

using namespace draw;

std::string Escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string Base64(std::string_view bytes) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    unsigned value = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) value |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) value |= static_cast<unsigned char>(bytes[i + 2]);
    out += kDigits[(value >> 18) & 63];
    out += kDigits[(value >> 12) & 63];
    out += i + 1 < bytes.size() ? kDigits[(value >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kDigits[value & 63] : '=';
  }
  return out;
}

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// A figure as an SVG picture, on white; empty when it cannot be made.
std::string Svg(const FigurePainting& painting) {
  std::string svg;
  {
    const Surface surface(
        cairo_svg_surface_create_for_stream(AppendBytes, &svg, painting.width, painting.height));
    {
      const Context cr(cairo_create(surface.get()));
      cairo_set_source_rgb(cr.get(), 1, 1, 1);
      cairo_paint(cr.get());
      painting.paint(cr.get());
    }
    cairo_surface_finish(surface.get());
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return {};
  }
  return svg;
}

void Table(const ReportTable& table, std::string& html) {
  const auto cell = [&](const char* tag, std::size_t column, const std::string& text) {
    const bool left = column < table.leftAligned.size() && table.leftAligned[column];
    html += std::string("<") + tag + (left ? "" : " class=\"n\"") + ">" + Escaped(text) + "</" +
            tag + ">";
  };
  html += "<table>\n<thead><tr>";
  for (std::size_t c = 0; c < table.heads.size(); ++c) cell("th", c, table.heads[c]);
  html += "</tr></thead>\n<tbody>\n";
  for (const auto& row : table.rows) {
    html += "<tr>";
    for (std::size_t c = 0; c < table.heads.size(); ++c)
      cell("td", c, c < row.size() ? row[c] : std::string());
    html += "</tr>\n";
  }
  html += "</tbody>\n</table>\n";
}

void Cover(const CalculationReport& report, std::string& html) {
  const ProjectCover& project = report.project;
  html +=
      "<header>\n<p class=\"kind\">RELAZIONE DI CALCOLO<br>Verifica di stabilità del pendio</p>\n";
  html += "<h1>" + Escaped(project.title.empty() ? report.description : project.title) + "</h1>\n";
  if (!project.title.empty() && !report.description.empty())
    html += "<p class=\"description\">" + Escaped(report.description) + "</p>\n";
  const std::pair<const char*, const std::string*> fields[] = {{"Località", &project.site},
                                                               {"Committente", &project.client},
                                                               {"Progettista", &project.designer},
                                                               {"Data", &project.date}};
  html += "<table class=\"project\">\n";
  for (const auto& [name, value] : fields)
    if (!value->empty())
      html += "<tr><th>" + std::string(name) + "</th><td>" + Escaped(*value) + "</td></tr>\n";
  html +=
      "</table>\n<p>Calcolo eseguito con MORV " + Escaped(project.version) + "</p>\n</header>\n";
}

constexpr const char* kStyle =
    "body{font-family:'DejaVu Sans',sans-serif;font-size:10pt;max-width:18cm;margin:1.8cm "
    "auto;color:#202020}"
    "h1{font-size:18pt}h2{font-size:14pt;margin-top:2em}h3{font-size:11pt}"
    "table{border-collapse:collapse;margin:0.5em 0 1em 0;font-size:8.5pt}"
    "th,td{padding:1px 6px;text-align:left;vertical-align:top}"
    "thead th{border-bottom:1px solid #202020}tbody tr:last-child td{border-bottom:1px solid "
    "#202020}"
    ".n{text-align:right}figure{margin:1em 0;text-align:center}figure img{width:100%}"
    "figcaption{font-size:9pt}.verdict{font-size:16pt;font-weight:bold;text-align:center}"
    ".ok{color:#1a9641}.ko{color:#d7191c}header{text-align:center;margin-bottom:3em}"
    "table.project{margin:2em auto}";

}  // namespace

std::string EditableCopyPath(const std::string& pdfPath) {
  if (pdfPath.size() <= 4) return {};
  const std::string ending = pdfPath.substr(pdfPath.size() - 4);
  if (ending != ".pdf" && ending != ".PDF") return {};
  return pdfPath.substr(0, pdfPath.size() - 4) + ".html";
}

std::string ReportHtml(const CalculationReport& report) {
  const std::string title =
      report.project.title.empty() ? report.description : report.project.title;
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"it\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
      Escaped(title) + "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n";
  Cover(report, html);
  for (const ReportBlock& block : report.blocks) {
    switch (block.kind) {
      case ReportBlock::Kind::Chapter:
        html += "<h2>" + Escaped(block.text) + "</h2>\n";
        break;
      case ReportBlock::Kind::Heading:
        html += "<h3>" + Escaped(block.text) + "</h3>\n";
        break;
      case ReportBlock::Kind::Paragraph:
        html += "<p>" + Escaped(block.text) + "</p>\n";
        break;
      case ReportBlock::Kind::Table:
        Table(block.table, html);
        break;
      case ReportBlock::Kind::Section:
      case ReportBlock::Kind::Map: {
        FigurePainting painting;
        const std::string svg =
            ReportFigurePainting(block, painting) ? Svg(painting) : std::string();
        html += "<figure>\n";
        if (svg.empty())
          html += "<p>(figura non disegnabile)</p>\n";
        else
          html += "<img alt=\"" + Escaped(block.text) + "\" src=\"data:image/svg+xml;base64," +
                  Base64(svg) + "\">\n";
        html += "<figcaption>" + Escaped(block.text) + "</figcaption>\n</figure>\n";
        break;
      }
      case ReportBlock::Kind::Verdict:
        html += std::string("<p class=\"verdict ") + (block.favourable ? "ok" : "ko") + "\">" +
                Escaped(block.text) + "</p>\n";
        break;
    }
  }
  html +=
      "<footer><p>MORV " + Escaped(report.project.version) + "</p></footer>\n</body>\n</html>\n";
  return html;
}

}  // namespace morv
