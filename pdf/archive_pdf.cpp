// `morv print`: the archive set on A4 in a monospace font, one archive page to a sheet, with
// the drawing of each report after its last page. The archive is only read.

#include <cairo-pdf.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "console/cp437.h"
#include "console/failure.h"
#include "console/output_file.h"
#include "drawing/canvas.h"
#include "drawing/pictures.h"
#include "drawing/plot_names.h"
#include "archive/archive_reader.h"

namespace morv {

namespace {

using namespace draw;

// A4 in points, with margins of 1.8 cm.
constexpr double kSheetWidth = 595.28, kSheetHeight = 841.89, kMargin = 51;
constexpr double kTextWidth = kSheetWidth - 2 * kMargin;
// 80 columns of DejaVu Sans Mono at 10 points fill the width between the margins.
constexpr double kFontSize = 10, kLineHeight = 12;
constexpr std::size_t kColumns = 80;
constexpr int kLinesPerSheet = static_cast<int>((kSheetHeight - 2 * kMargin) / kLineHeight);
// A longer line is set smaller, so that it fits the same width, down to this size; a line of
// more columns than fit at the smallest size goes on over the following lines.
constexpr double kSmallestFontSize = 5;
constexpr std::size_t kMostColumns =
    static_cast<std::size_t>(kColumns * kFontSize / kSmallestFontSize);
constexpr std::size_t kTabWidth = 8;

std::string ExpandTabs(const std::string& line) {
  std::string expanded;
  for (const char character : line) {
    if (character != '\t') {
      expanded += character;
      continue;
    }
    expanded.append(kTabWidth - expanded.size() % kTabWidth, ' ');
  }
  return expanded;
}

// One line as it is set: its text and its size.
struct SetLine {
  std::string utf8;
  double fontSize;
};

std::vector<SetLine> SetLinesOf(const ArchivePage& page) {
  std::vector<SetLine> set;
  for (const std::string& raw : page.lines) {
    const std::string line = ExpandTabs(raw);
    if (line.size() <= kColumns) {
      set.push_back({Utf8FromCp437(line), kFontSize});
      continue;
    }
    const double size = std::max(kSmallestFontSize, kFontSize * kColumns / line.size());
    for (std::size_t start = 0; start < line.size(); start += kMostColumns)
      set.push_back({Utf8FromCp437(line.substr(start, kMostColumns)), size});
  }
  return set;
}

class PdfWriter {
 public:
  explicit PdfWriter(OutputFile& output)
      : surface_(cairo_pdf_surface_create_for_stream(WriteToOutputFile, &output, kSheetWidth,
                                                     kSheetHeight)),
        cr_(cairo_create(surface_.get())) {}

  void SetTitle(const std::string& utf8) {
    cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_TITLE, utf8.c_str());
    cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_CREATOR, "MORV");
  }

  // One archive page, on as many sheets as its lines need.
  void AddPage(const ArchivePage& page) {
    const std::vector<SetLine> lines = SetLinesOf(page);
    std::size_t next = 0;
    do {
      cairo_set_source_rgb(cr_.get(), 0, 0, 0);
      for (int row = 0; row < kLinesPerSheet && next < lines.size(); ++row, ++next) {
        UseMonospaceFont(cr_.get(), lines[next].fontSize);
        cairo_move_to(cr_.get(), kMargin, kMargin + kFontSize + row * kLineHeight);
        cairo_show_text(cr_.get(), lines[next].utf8.c_str());
      }
      cairo_show_page(cr_.get());
    } while (next < lines.size());
  }

  // A drawing on a sheet of its own, as large as the margins allow, under its file's name.
  bool AddPicture(const std::filesystem::path& png) {
    const Surface picture(cairo_image_surface_create_from_png(png.c_str()));
    if (cairo_surface_status(picture.get()) != CAIRO_STATUS_SUCCESS) return false;
    const double width = cairo_image_surface_get_width(picture.get());
    const double height = cairo_image_surface_get_height(picture.get());
    const double top = kMargin + 2 * kLineHeight;
    const double scale = std::min(kTextWidth / width, (kSheetHeight - kMargin - top) / height);
    cairo_set_source_rgb(cr_.get(), 0, 0, 0);
    UseMonospaceFont(cr_.get(), kFontSize);
    cairo_move_to(cr_.get(), kMargin, kMargin + kFontSize);
    cairo_show_text(cr_.get(), png.filename().string().c_str());
    cairo_save(cr_.get());
    cairo_translate(cr_.get(), kMargin, top);
    cairo_scale(cr_.get(), scale, scale);
    cairo_set_source_surface(cr_.get(), picture.get(), 0, 0);
    cairo_paint(cr_.get());
    cairo_restore(cr_.get());
    cairo_show_page(cr_.get());
    return true;
  }

  cairo_status_t Finish() {
    cr_.reset();
    cairo_surface_finish(surface_.get());
    return cairo_surface_status(surface_.get());
  }

 private:
  Surface surface_;
  Context cr_;
};

// The drawing of the report in DIR; of either method when the report's kind is unknown.
std::vector<std::filesystem::path> PictureNames(const std::string& directory, int ordinal,
                                                ReportKind kind) {
  const std::filesystem::path base(directory);
  const auto circular = base / (PlotName(ordinal, ReportKind::Circular) + ".png");
  const auto general = base / (PlotName(ordinal, ReportKind::General) + ".png");
  if (kind == ReportKind::Circular) return {circular};
  if (kind == ReportKind::General) return {general};
  return {circular, general};
}

void AddPictureOf(PdfWriter& pdf, const PrintRequest& request, int ordinal, ReportKind kind,
                  std::ostream& err) {
  for (const std::filesystem::path& png : PictureNames(request.plotsDirectory, ordinal, kind)) {
    std::error_code error;
    if (!std::filesystem::exists(png, error)) continue;
    if (!pdf.AddPicture(png)) err << "morv: " << png.string() << ": disegno illeggibile, omesso\n";
    return;
  }
}

}  // namespace

int PrintArchive(const PrintRequest& request, std::ostream& err) {
  const ArchiveReading reading = ReadArchive(request.archivePath);
  if (reading.problem != ArchiveProblem::None) {
    err << "morv: " << request.archivePath << ": " << reading.why << "\n";
    return reading.problem == ArchiveProblem::Unreadable ? kCannotRead : kDataError;
  }
  // Renaming the PDF into place must never replace the archive it was made from.
  std::error_code notSame;
  if (std::filesystem::equivalent(request.archivePath, request.outputPath, notSame)) {
    err << "morv: " << request.outputPath << ": e' l'archivio stesso, che non va cambiato\n";
    return kCannotCreate;
  }
  OutputFile output;
  std::string why;
  if (!output.Open(request.outputPath, ExistingOutput::Replace, why)) {
    err << "morv: " << why << "\n";
    return kCannotCreate;
  }
  std::error_code missing;
  if (!request.plotsDirectory.empty() &&
      !std::filesystem::is_directory(request.plotsDirectory, missing))
    err << "morv: " << request.plotsDirectory << ": cartella dei disegni non trovata, "
        << "il PDF non avra' disegni\n";
  PdfWriter pdf(output);
  pdf.SetTitle(Utf8FromCp437(reading.archive.reports.front().jobDescription));
  for (const ArchivePage& page : reading.archive.leadingPages) pdf.AddPage(page);
  int ordinal = 0;
  for (const ArchiveReport& report : reading.archive.reports) {
    ++ordinal;
    for (const ArchivePage& page : report.pages) pdf.AddPage(page);
    if (!request.plotsDirectory.empty()) AddPictureOf(pdf, request, ordinal, report.kind, err);
  }
  const cairo_status_t status = pdf.Finish();
  // A write that failed is told by the output with its own reason; cairo only knows that it
  // failed.
  const bool made = status == CAIRO_STATUS_SUCCESS || status == CAIRO_STATUS_WRITE_ERROR;
  if (!made) why = request.outputPath + ": " + CairoReason(status);
  if (!made || !output.Commit(why)) {
    err << "morv: " << why << "\n";
    return kCannotCreate;
  }
  return 0;
}

}  // namespace morv
