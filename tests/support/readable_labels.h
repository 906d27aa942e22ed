#pragma once

// The check of a drawing's labels: each whole inside its picture and the part of it it is
// drawn in, and no two covering each other.

#include <gtest/gtest.h>

#include <string>

#include "drawing/canvas.h"

namespace morv::test {

using draw::PictureTexts;
using draw::TextBox;

inline std::string Describe(const TextBox& box) {
  return "\"" + box.text + "\" at (" + std::to_string(box.left) + ", " + std::to_string(box.top) +
         ") - (" + std::to_string(box.right) + ", " + std::to_string(box.bottom) + ")";
}

inline bool Overlap(const TextBox& a, const TextBox& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Every text lies whole inside the picture and inside the part of it that it is drawn in (a
// label of the plot within the plot's box), and no two texts cover each other.
inline void ExpectReadable(const PictureTexts& texts) {
  ASSERT_GT(texts.width, 0) << "the drawing was not made";
  ASSERT_FALSE(texts.boxes.empty());
  for (const TextBox& box : texts.boxes) {
    EXPECT_TRUE(box.left >= 0 && box.top >= 0 && box.right <= texts.width &&
                box.bottom <= texts.height)
        << "outside the picture: " << Describe(box);
    EXPECT_TRUE(box.left >= box.clipLeft && box.top >= box.clipTop && box.right <= box.clipRight &&
                box.bottom <= box.clipBottom)
        << "cut off: " << Describe(box);
  }
  for (std::size_t first = 0; first < texts.boxes.size(); ++first)
    for (std::size_t second = first + 1; second < texts.boxes.size(); ++second)
      EXPECT_FALSE(Overlap(texts.boxes[first], texts.boxes[second]))
          << Describe(texts.boxes[first]) << " covers " << Describe(texts.boxes[second]);
}

}  // namespace morv::test
