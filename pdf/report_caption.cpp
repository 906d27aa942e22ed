#include "pdf/report_caption.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace morv {

namespace {

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The archive writes a number below 1 without its leading zero, as the dialogue shows it.
std::string AsTyped(std::string number) {
  if (number.starts_with('.')) number.insert(0, "0");
  if (number.starts_with("-.")) number.insert(1, "0");
  return number;
}

std::string Metres(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// The centre of the circle the analysis fitted: through R, P and the arc's point farthest
// from the chord, at the radius less the half chord with its 1 cm margin. x from R towards P,
// level above the toe.
std::string CentreText(double L, double H, double b1, double b2, double radius) {
  const double span = b1 + L + b2, chord2 = span * span + H * H;
  const double least = std::sqrt(chord2) / 2 + 0.01;
  if (!(span > 0) || !(radius > least)) return "";
  const double height = radius - std::sqrt(radius * radius - least * least);
  const double slope = std::atan(H / span);
  const double x3 = span / 2 - std::sin(slope) * height;
  const double y3 = std::cos(slope) * height + H / 2;
  const double r3 = x3 * x3 + y3 * y3, denominator = x3 * H - y3 * span;
  const double D = (chord2 * y3 - r3 * H) / denominator;
  const double E = (r3 * span - chord2 * x3) / denominator;
  if (!std::isfinite(D) || !std::isfinite(E)) return "";
  // The circle's frame has y downwards from the crest; its centre's level above the toe.
  return "centro del cerchio a x = " + Metres(-D / 2) + " m da R verso P, quota " +
         Metres(H + E / 2) + " m sul piede del pendio; L = ";
}

// A table's value without the zeros its picture pads it with: "18.00" as "18".
std::string Shortened(std::string number) {
  if (number.find('.') == std::string::npos) return number;
  while (number.ends_with('0')) number.pop_back();
  if (number.ends_with('.')) number.pop_back();
  return number.empty() || number == "-" ? "0" : number;
}

// The rows of the sections' table on page 3 of a general report: their first and last x.
int SectionRows(const ArchiveReport& report, std::string& firstX, std::string& lastX) {
  int rows = 0;
  for (const ArchivePage& page : report.pages) {
    bool inTable = false;
    for (const std::string& line : page.lines) {
      if (line.starts_with("Sezione")) {
        inTable = true;
        continue;
      }
      if (!inTable) continue;
      std::istringstream fields(line);
      std::string number, x;
      if (!(fields >> number >> x)) {
        if (rows > 0) return rows;
        continue;
      }
      if (number.find_first_not_of("0123456789") != std::string::npos) continue;
      if (rows++ == 0) firstX = Shortened(AsTyped(x));
      lastX = Shortened(AsTyped(x));
    }
  }
  return rows;
}

double Number(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

ReportCaption CircularCaption(const ArchiveReport& report, int number) {
  const std::string L = ReportValue(report, "L"), H = ReportValue(report, "H");
  const std::string b1 = ReportValue(report, "b1"), b2 = ReportValue(report, "b2");
  const std::string R = ReportValue(report, "r");
  ReportCaption caption;
  caption.first =
      "Cerchio di prova " + std::to_string(number) + ": b1 = " + b1 + ", b2 = " + b2 + ", R = " + R;
  const std::string centre = CentreText(Number(L), Number(H), Number(b1), Number(b2), Number(R));
  if (!centre.empty()) caption.second = centre + L + ", H = " + H;
  return caption;
}

ReportCaption GeneralCaption(const ArchiveReport& report, int number) {
  std::string firstX, lastX;
  const int rows = SectionRows(report, firstX, lastX);
  ReportCaption caption;
  caption.first = "Superficie di prova " + std::to_string(number);
  if (rows > 0)
    caption.first += ": " + std::to_string(rows) + " sezioni, da x = " + firstX + " a x = " + lastX;
  return caption;
}

bool IsShortReport(const ArchiveReport& report) {
  return !report.pages.empty() && report.pages.front().number == 3;
}

}  // namespace

std::string ReportValue(const ArchiveReport& report, const std::string& name) {
  const std::string marker = " " + name + " = ";
  for (const ArchivePage& page : report.pages)
    for (const std::string& line : page.lines)
      if (const std::size_t at = line.find(marker); at != std::string::npos)
        return AsTyped(Trimmed(line.substr(at + marker.size())));
  return "";
}

std::vector<ReportCaption> ReportCaptions(const Archive& archive) {
  std::vector<ReportCaption> captions;
  int circle = 0, surface = 0;
  const ArchiveReport* previous = nullptr;
  for (const ArchiveReport& report : archive.reports) {
    if (report.kind == ReportKind::General) {
      const bool sameJob = previous != nullptr && previous->kind == ReportKind::General &&
                           previous->jobDescription == report.jobDescription;
      surface = sameJob ? surface + 1 : 1;
      captions.push_back(GeneralCaption(report, surface));
    } else {
      circle = IsShortReport(report) ? circle + 1 : 1;
      captions.push_back(CircularCaption(report, circle));
    }
    previous = &report;
  }
  return captions;
}

}  // namespace morv
