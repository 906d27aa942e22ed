#pragma once

// The worked examples of both methods as drawings, with the values their golden reports hold
// (tests/circular/golden, tests/general/golden), to the full precision the analyses stored.

#include <string>
#include <utility>

#include "drawing/drawing_module.h"

namespace morv::test {

// L = 10, H = 5, b1 = 2, b2 = 3, R = 12, five slices, no water table, no load.
inline CircularDrawing CircularWorkedExample() {
  CircularDrawing drawing;
  drawing.title = "Pendio di prova";
  drawing.L = 10;
  drawing.H = 5;
  drawing.b1 = 2;
  drawing.b2 = 3;
  drawing.R = 12;
  // The circle fitted through R, P and the point of the arc farthest from the chord.
  drawing.D = -20.6873112f;
  drawing.E = 12.0619335f;
  drawing.dX = 3;
  const float X[] = {1.5f, 4.5f, 7.5f, 10.5f, 13.5f};
  const float z[] = {2.04080677f, 3.16965294f, 2.84991455f, 1.69147396f, 0.518980026f};
  for (int index = 0; index < 5; ++index)
    drawing.slices.push_back({X[index], z[index], 1000, 0, false, false});
  drawing.k = 1.99985659f;
  return drawing;
}

// The same circle after a review: slice 3 deeper than the circle and slice 4 short of it, a
// water table under slices 2 and 3, loads on slices 1 and 2; k as the analysis then gives it.
inline CircularDrawing CircularCorrectedExample() {
  CircularDrawing drawing = CircularWorkedExample();
  drawing.slices[2].z = 4.5f;
  drawing.slices[2].zCorrected = true;
  drawing.slices[3].z = 1;
  drawing.slices[3].zCorrected = true;
  drawing.slices[1].h = 1;
  drawing.slices[1].hCorrected = true;
  drawing.slices[2].h = 1.5f;
  drawing.slices[2].hCorrected = true;
  drawing.slices[0].q = 30000;
  drawing.slices[1].q = 30000;
  drawing.k = 0.963395536f;
  return drawing;
}

// The five sections of the general worked example with its water table.
inline GeneralDrawing GeneralWorkedExample() {
  GeneralDrawing drawing;
  drawing.title = "Verifica di prova";
  drawing.sections = {
      {0, 10, 10, 10, 0}, {5, 8, 4, 6, 0}, {10, 5, 1, 3, 0}, {15, 2, 1.5f, 2, 0}, {18, 2, 2, 2, 0},
  };
  drawing.k = 1.412f;
  return drawing;
}

// A request of `morv print` without a cover or figures.
inline PrintRequest PrintOf(std::string archive, std::string plots, std::string output) {
  PrintRequest request;
  request.archivePath = std::move(archive);
  request.plotsDirectory = std::move(plots);
  request.outputPath = std::move(output);
  return request;
}

}  // namespace morv::test
