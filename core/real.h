#pragma once

// Arithmetic of the analyses. Every stored number is a single-precision float; a formula is
// evaluated in extended precision (long double, 64-bit mantissa) and rounded once, when its
// result is stored. The checked operations raise the failures of the error stop instead of
// letting an infinity or a NaN reach a table:
//   a division by zero     -> "Divisione per zero"
//   a stored value too big -> "Overflow"
//   an invalid operation   -> "Chiamata di funzione non lecita"
// Write a formula with its first operand widened, so that the rest follows in extended
// precision:  Fs = Store(Ext(Yt) * z + q) ...

#include <source_location>

#include "core/constants.h"

namespace morv {

using Extended = long double;

inline Extended Ext(float value) { return value; }

// Rounds to single precision; a result beyond its range ends the program with "Overflow".
float Store(Extended value, std::source_location where = std::source_location::current());

Extended Divide(Extended dividend, Extended divisor,
                std::source_location where = std::source_location::current());
Extended SquareRoot(Extended value, std::source_location where = std::source_location::current());
Extended Sine(Extended radians);
Extended Cosine(Extended radians);
Extended Tangent(Extended radians);
Extended ArcTangent(Extended value);
// Toward minus infinity.
Extended Floor(Extended value);

// A real used as the index of a table of kTableSlots slots: rounded to the nearest whole
// number, halves to the even one; outside the table it ends the program with
// "Indice fuori limite".
int Slot(float value, std::source_location where = std::source_location::current());

// The number after one of a count held as a real. Such a count is typed and need not be
// whole, so it steps by one and is stored as any other value.
inline float NextNumber(float n) { return Store(Ext(n) + 1); }

}  // namespace morv
