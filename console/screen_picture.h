#pragma once

#include <string>

#include "console/page.h"

namespace morv {

// The text grid as 25 lines of UTF-8, the characters last written in each cell, trailing
// blanks removed, each line ended by "\n".
std::string GridText(const Page& page);

// The page as a PNG image with the colours it shows now; empty when the program was built
// without libpng.
std::string PngOf(const Page& page);

// Writes that image, whole or not at all. Returns false, with the reason in Italian in `why`,
// when the file cannot be written or the program was built without libpng.
bool WritePng(const Page& page, const std::string& path, std::string& why);
bool WritePng(const Page& page, const std::string& path);

}  // namespace morv
