#pragma once

#include <string>
#include <string_view>

namespace morv {

// The job data typed once at start-up and never changed afterwards. Texts are code page 437,
// as the line entry returns them.
struct JobHeader {
  std::string archiveFileName;
  std::string jobDescription;
  float seismicCoefficient = 0;  // C
  std::string surfaceType;
};

// The credit line heads the title screen, every screen header and every report page.
inline constexpr std::string_view kCreditLine =
    "MORV - verifica di stabilita' dei pendii - edizione 1.0";
// The contact line stands in the red band of the title screen only.
inline constexpr std::string_view kContactLine =
    "Assistenza tecnica: vedere il file README distribuito con il programma";

}  // namespace morv
