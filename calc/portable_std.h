#pragma once
// Two C++20 library facilities that some standard libraries still lack (the
// libc++ of the WebAssembly toolchain among them): std::bit_cast and
// std::to_chars for floating point. Where the library has them they are used
// as they are; elsewhere the compiler's built-in and the C library's exact
// conversion give the same bits and the same digits.

#include <bit>
#include <string>

namespace srcbeam {

template <typename To, typename From>
[[nodiscard]] constexpr To BitCast(const From& from) noexcept
{
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    return __builtin_bit_cast(To, from);
#endif
}

// The value in fixed notation with the given number of decimals and '.' as
// the point, correctly rounded from the exact binary value (ties to even), as
// std::to_chars(..., std::chars_format::fixed, decimals) writes it.
[[nodiscard]] std::string FixedDecimalText(double value, int decimals);

// The same text through the C library's printf, which converts exactly too;
// the fallback where to_chars has no floating point. Kept visible so the two
// can be compared where both exist.
[[nodiscard]] std::string FixedDecimalTextByPrintf(double value, int decimals);

// The shortest text that reads back as the same double, in fixed or
// scientific notation, whichever is shorter (fixed on a tie), as
// std::to_chars(first, last, value) writes it.
[[nodiscard]] std::string ShortestDoubleText(double value);
[[nodiscard]] std::string ShortestDoubleTextByPrintf(double value);

// The value to the given number of significant digits, as
// std::to_chars(..., std::chars_format::general, precision) writes it.
[[nodiscard]] std::string GeneralDoubleText(double value, int precision);
[[nodiscard]] std::string GeneralDoubleTextByPrintf(double value, int precision);

}  // namespace srcbeam
