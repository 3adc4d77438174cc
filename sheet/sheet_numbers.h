#pragma once
// How the calculation sheet writes numbers and units: rounded half up on the
// exact decimal value of the double, four significant digits, one decimal
// separator and one spelling of every unit. Plain C++.

#include <string>
#include <string_view>

namespace srcbeam::sheet {

// A value rounded for reading: four significant digits, rounded half up on
// the exact decimal value the double holds. A value that four digits hold
// exactly is written without trailing zeros (600, 0.4, 28000); a rounded one
// keeps all four (1.000×10⁹). Values from 0.001 up to 9999 are written in
// fixed form, others as d.ddd×10ⁿ; a negative value takes the minus sign −.
// The decimal separator is the result fields'.
[[nodiscard]] std::string Rounded(double value);

// Rounded as an operand of a product or quotient: a negative value or one
// written with a power of ten in brackets, so 3 × (4.442×10⁷) reads clearly.
[[nodiscard]] std::string Operand(double value);

// Fixed form with the given number of decimals, rounded half up on the exact
// value (0.125 → 0.13), with the result fields' decimal separator.
[[nodiscard]] std::string WithDecimals(double value, int decimals);

// A ratio demand / capacity for the sheet: three decimals, but near 1 as
// many as it takes (four at least) so a ratio above 1 never reads 1.000.
[[nodiscard]] std::string SheetRatio(double ratio);

// The sheet's spelling of a unit: kN·m, N·mm, N·mm², mm², mm⁴ for the
// program's kN.m, N.mm, N.mm2, mm2, mm4; any other unit unchanged.
[[nodiscard]] std::string SheetUnit(std::string_view unit);

// Text written with '.' as the decimal point, such as a formula with its
// constants, given the result fields' separator: the point of every decimal
// number is replaced, nothing else (a table number such as 3.4.5 keeps its
// points).
[[nodiscard]] std::string WithSeparators(std::string_view text);

}  // namespace srcbeam::sheet
