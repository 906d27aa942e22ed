#include "slope_search/lattice.h"

#include <cmath>
#include <cstdlib>

#include "text/entry_parsing.h"

namespace morv {

std::string CentimetreText(int centimetres) {
  const int size = std::abs(centimetres);
  std::string text = centimetres < 0 ? "-" : "";
  text += std::to_string(size / 100);
  const int hundredths = size % 100;
  if (hundredths == 0) return text;
  text += '.';
  text += static_cast<char>('0' + hundredths / 10);
  if (hundredths % 10 != 0) text += static_cast<char>('0' + hundredths % 10);
  return text;
}

float CentimetreValue(int centimetres) { return ParseNumber(CentimetreText(centimetres)).value; }

LatticeAxis::LatticeAxis(int first, int last) : first_(first) {
  for (int centimetres = first; centimetres <= last; ++centimetres)
    values_.push_back(CentimetreValue(centimetres));
}

LatticeAxis LatticeAxis::Covering(float low, float high) {
  if (!(low <= high)) return {};
  // The nearest whole centimetres, then moved until their values lie inside the range: the
  // value read from a text need not be the exact hundredth.
  int first = static_cast<int>(std::ceil(static_cast<double>(low) * 100));
  while (CentimetreValue(first) < low) ++first;
  while (CentimetreValue(first - 1) >= low) --first;
  int last = static_cast<int>(std::floor(static_cast<double>(high) * 100));
  while (CentimetreValue(last) > high) --last;
  while (CentimetreValue(last + 1) <= high) ++last;
  if (first > last) return {};
  return LatticeAxis(first, last);
}

}  // namespace morv
