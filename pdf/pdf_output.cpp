#include "pdf/pdf_output.h"

#include <cairo-pdf.h>

#include <ctime>
#include <ostream>

#include "drawing/canvas.h"
#include "system/failure.h"

namespace morv {

bool OpenPdfOutput(OutputFile& output, const std::string& path, std::ostream& err) {
  std::string why;
  // A PDF replaces only a PDF (or an empty file): never a case file or an archive.
  if (output.Open(path, ExistingOutput::Replace, why, NamedBy::User, "%PDF-")) return true;
  err << "morv: " << why << "\n";
  return false;
}

void SetPdfDates(cairo_surface_t* surface, long long seconds) {
  const std::time_t when = static_cast<std::time_t>(seconds);
  std::tm day{};
  gmtime_r(&when, &day);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &day);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, text);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_MOD_DATE, text);
}

int CommitPdf(cairo_status_t status, OutputFile& output, const std::string& path,
              std::ostream& err) {
  // A write that failed is told by the output with its own reason; cairo only knows that it
  // failed.
  std::string why;
  const bool made = status == CAIRO_STATUS_SUCCESS || status == CAIRO_STATUS_WRITE_ERROR;
  if (!made) why = path + ": " + draw::CairoReason(status);
  if (!made || !output.Commit(why)) {
    err << "morv: " << why << "\n";
    return kCannotCreate;
  }
  return 0;
}

}  // namespace morv
