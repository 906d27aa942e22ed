#pragma once

// A console in the program's own window (-1, -1, 1, 1), freshly set up, for the screen tests.

#include <gtest/gtest.h>

#include "console/console.h"
#include "support/scripted_presenter.h"

namespace morv::test {

class ScreenTest : public ::testing::Test {
 protected:
  ScreenTest() {
    console.InitScreen();
    console.SetWindow(-1, -1, 1, 1);
  }

  int PixelAt(int pixelX, int pixelY) const { return console.page().Pixel(pixelX, pixelY); }

  // Pixels of a colour other than 0 in a range of pixel rows.
  int InkedPixels(int firstPixelY, int lastPixelY) const {
    int count = 0;
    for (int y = firstPixelY; y <= lastPixelY; ++y) {
      for (int x = 0; x < kPageWidth; ++x) count += PixelAt(x, y) != 0;
    }
    return count;
  }

  ScriptedPresenter presenter;
  Console console{presenter};
};

}  // namespace morv::test
