#pragma once

// The look every drawing of a cross-section shares, in one place: the weights of its lines and
// the sizes of its type, in the picture's pixels. The colours are those of canvas.h, chosen to
// stay apart when printed in grey: the critical surface darkest and thickest, the others
// lighter and thinner, water dashed.

namespace morv::draw::style {

inline constexpr double kGroundWidth = 2;
inline constexpr double kWaterWidth = 1.5;
inline constexpr double kLoadWidth = 1.2;
inline constexpr double kAxisWidth = 1;
inline constexpr double kSliceWidth = 0.5;
inline constexpr double kCriticalWidth = 2.5;
inline constexpr double kSecondaryWidth = 1.2;
inline constexpr double kDesignWidth = 2;

// Large enough to read at 7 points where the report sets the picture across the page.
inline constexpr double kLayerNameSize = 20;
inline constexpr double kLabelSize = 18;
inline constexpr double kAxisNumberSize = 18;

}  // namespace morv::draw::style
