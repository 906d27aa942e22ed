#pragma once

// What every PDF of the program shares on its way to the disk: the file opened through the
// one safe writer, the dates taken from its sources rather than the clock, and the file put
// in place only when cairo has written all of it.

#include <cairo.h>

#include <iosfwd>
#include <string>

#include "system/output_file.h"

namespace morv {

// False, with the message on `err`, when `path` cannot be made.
bool OpenPdfOutput(OutputFile& output, const std::string& path, std::ostream& err);

// Cairo would date the file by the clock; dated by its sources (seconds since 1970) instead,
// the same sources give the same bytes.
void SetPdfDates(cairo_surface_t* surface, long long seconds);

// Puts the PDF in place once cairo has finished it with `status`. Returns the exit code: 0,
// or 73 with the message on `err`.
int CommitPdf(cairo_status_t status, OutputFile& output, const std::string& path,
              std::ostream& err);

}  // namespace morv
