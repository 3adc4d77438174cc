#pragma once
// Decimal numbers at extended precision: m × 10^scale formed the way
// ReadNumericField forms it, and the _ext literal that forms decimal
// constants the same way at compile time. A constant such as 0.08_ext is
// therefore the same extended value on every backend and equal to what the
// text "0.08" reads as; for up to 19 significant digits and a scale within
// ±27 that is the decimal rounded once to the nearest extended value.

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "calc/extended.h"

namespace srcbeam {

namespace decimal_detail {

// Powers of ten up to 10^27 are exact in the 64-bit significand (5^27 < 2^64).
inline constexpr int ExactPowers = 27;

constexpr Ext PowerByMultiplying(std::size_t n)
{
    Ext power = 1;
    for (std::size_t i = 0; i < n; ++i) {
        power = power * 10;
    }
    return power;
}

template <std::size_t... N>
constexpr std::array<Ext, sizeof...(N)> MakeExactPowers(std::index_sequence<N...> /*unused*/)
{
    return {PowerByMultiplying(N)...};
}

inline constexpr auto ExactPowersOfTen = MakeExactPowers(std::make_index_sequence<ExactPowers + 1>());

// 10^n for 0 <= n <= MaxScaleStep; beyond the exact range by binary powering.
inline constexpr std::int64_t MaxScaleStep = 4096;

constexpr Ext PowerOfTen(std::int64_t n)
{
    if (n <= ExactPowers) {
        return ExactPowersOfTen[static_cast<std::size_t>(n)];
    }
    Ext result = 1;
    Ext base = 10;
    for (auto bits = static_cast<std::uint64_t>(n); bits != 0; bits >>= 1U) {
        if ((bits & 1U) != 0) {
            result = result * base;
        }
        base = base * base;
    }
    return result;
}

}  // namespace decimal_detail

// m × 10^scale, applied in steps that each stay inside the extended range:
// multiplying when the scale is positive, dividing when it is negative.
// Gives an infinity when the value is too large for extended.
constexpr Ext ScaleByPowerOfTen(Ext mantissa, std::int64_t scale)
{
    Ext value = mantissa;
    while (scale > 0 && !value.IsInfinity()) {
        const std::int64_t step = scale < decimal_detail::MaxScaleStep ? scale : decimal_detail::MaxScaleStep;
        value = value * decimal_detail::PowerOfTen(step);
        scale -= step;
    }
    while (scale < 0 && !value.IsZero()) {
        const std::int64_t step = -scale < decimal_detail::MaxScaleStep ? -scale : decimal_detail::MaxScaleStep;
        value = value / decimal_detail::PowerOfTen(step);
        scale += step;
    }
    return value;
}

// Clang before 15 leaves an immediate call inside a function template
// unevaluated, as an undefined reference; there the literal is an ordinary
// constexpr function, which the same code evaluates to the same value.
#if defined(__clang__) && __clang_major__ < 15
#define SRCBEAM_DECIMAL_LITERAL constexpr
#else
#define SRCBEAM_DECIMAL_LITERAL consteval
#endif

// A decimal constant: 0.08_ext, 47.5_ext, 1e-4_ext. At most 19 significant
// digits, so the digits are one exact 64-bit integer; anything else does not
// compile.
template <char... Chars>
SRCBEAM_DECIMAL_LITERAL Ext operator""_ext()
{
    constexpr std::array<char, sizeof...(Chars)> text{Chars...};
    std::uint64_t digits = 0;
    std::int64_t fraction_digits = 0;
    std::int64_t exponent = 0;
    bool point = false;
    std::size_t i = 0;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        const char c = text[i];
        if (c == '\'') {
            continue;
        }
        if (c == '.') {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') {
            throw "a decimal constant has decimal digits only";
        }
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (digits > (~std::uint64_t{0} - digit) / 10) {
            throw "a decimal constant has at most 19 significant digits";
        }
        digits = digits * 10 + digit;
        fraction_digits += point ? 1 : 0;
    }
    if (i < text.size()) {
        bool negative = false;
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            negative = text[i] == '-';
            ++i;
        }
        for (; i < text.size(); ++i) {
            exponent = exponent * 10 + (text[i] - '0');
        }
        exponent = negative ? -exponent : exponent;
    }
    return ScaleByPowerOfTen(Ext::OfUnsigned(digits), exponent - fraction_digits);
}

}  // namespace srcbeam
