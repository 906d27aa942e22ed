#include "section/critical/polyline_search.h"

namespace morv::section {

// Built without NLopt: the circles are searched as ever, the non-circular surfaces not.

bool HasPolylineSearch() { return false; }
const char* PolylineSearchAbsence() {
  return "ricerca delle superfici non circolari non disponibile: MORV e' stato compilato "
         "senza NLopt (libnlopt-cxx-dev)";
}

PolylineSearchResult FindCriticalPolyline(const Model&, const SearchLimits&, const RankFunction&,
                                          const PolylineSearchSettings&) {
  return {};
}

}  // namespace morv::section
