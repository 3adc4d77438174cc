#pragma once
// The x87 80-bit extended format in software, for targets whose long double
// is something else (128-bit quad on ARM, double with MSVC). Every operation
// gives exactly the x87 result with precision control at 64 bits and
// rounding to nearest, ties to even, all exceptions masked: results are
// rounded once, a result below the normal range is rounded on the subnormal
// grid, one beyond the range becomes an infinity, and an invalid operation
// gives a NaN. The payload of a NaN is not kept: the calculations never show
// one, their checked store turns it into an overflow.
//
// A value is kept in the x87 register layout: sign and 15-bit biased
// exponent, and a 64-bit significand with an explicit integer bit, which is
// clear only for zeros and subnormals (exponent field 0). Everything is
// constexpr so decimal constants can be rounded at compile time.

#include <bit>
#include <cstdint>

#include "calc/portable_std.h"
#include "calc/wide_arithmetic.h"

namespace srcbeam {

struct ExtendedBits {
    std::uint16_t sign_exponent = 0;
    std::uint64_t significand = 0;

    friend constexpr bool operator==(const ExtendedBits&, const ExtendedBits&) = default;
};

class SoftExtended {
public:
    constexpr SoftExtended() noexcept = default;  // positive zero

    static constexpr SoftExtended FromBits(ExtendedBits bits) noexcept
    {
        return SoftExtended(bits.sign_exponent, bits.significand);
    }
    [[nodiscard]] constexpr ExtendedBits Bits() const noexcept { return {sign_exponent_, significand_}; }

    // Exact: every double and every 64-bit integer is an extended value.
    static constexpr SoftExtended FromDouble(double value) noexcept;
    static constexpr SoftExtended FromUnsigned(std::uint64_t value) noexcept;
    static constexpr SoftExtended FromInteger(std::int64_t value) noexcept
    {
        const SoftExtended magnitude =
            FromUnsigned(value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value));
        return value < 0 ? -magnitude : magnitude;
    }

    // The nearest double, ties to even, subnormal or infinite where the value
    // lies outside the normal double range.
    [[nodiscard]] constexpr double ToDouble() const noexcept;

    // The nearest integer, ties to even, of a value from 0 up to 2^64;
    // larger values give 2^64 - 1.
    [[nodiscard]] constexpr std::uint64_t RoundToUnsigned() const noexcept;

    [[nodiscard]] constexpr bool IsNaN() const noexcept { return Field() == MaxField && Fraction() != 0; }
    [[nodiscard]] constexpr bool IsInfinity() const noexcept { return Field() == MaxField && Fraction() == 0; }
    [[nodiscard]] constexpr bool IsZero() const noexcept { return Field() == 0 && significand_ == 0; }
    [[nodiscard]] constexpr bool SignBit() const noexcept { return (sign_exponent_ & SignMask) != 0; }

    // e with |value| = f × 2^e and 0.5 <= f < 1, for a finite non-zero value.
    [[nodiscard]] constexpr int BinaryExponent() const noexcept { return Unpack().exponent - Bias + 1; }

    friend constexpr SoftExtended operator-(SoftExtended a) noexcept
    {
        return SoftExtended(static_cast<std::uint16_t>(a.sign_exponent_ ^ SignMask), a.significand_);
    }
    friend constexpr SoftExtended operator+(SoftExtended a, SoftExtended b) noexcept { return Add(a, b); }
    friend constexpr SoftExtended operator-(SoftExtended a, SoftExtended b) noexcept { return Add(a, -b); }
    friend constexpr SoftExtended operator*(SoftExtended a, SoftExtended b) noexcept;
    friend constexpr SoftExtended operator/(SoftExtended a, SoftExtended b) noexcept;

    // IEEE comparisons: a NaN is unordered, the two zeros are equal.
    friend constexpr bool operator==(SoftExtended a, SoftExtended b) noexcept
    {
        if (a.IsNaN() || b.IsNaN()) {
            return false;
        }
        return (a.IsZero() && b.IsZero()) || a.Bits() == b.Bits();
    }
    friend constexpr bool operator<(SoftExtended a, SoftExtended b) noexcept
    {
        if (a.IsNaN() || b.IsNaN() || (a.IsZero() && b.IsZero())) {
            return false;
        }
        if (a.SignBit() != b.SignBit()) {
            return a.SignBit();
        }
        return a.SignBit() ? MagnitudeLess(b, a) : MagnitudeLess(a, b);
    }
    friend constexpr bool operator>(SoftExtended a, SoftExtended b) noexcept { return b < a; }
    friend constexpr bool operator<=(SoftExtended a, SoftExtended b) noexcept { return a < b || a == b; }
    friend constexpr bool operator>=(SoftExtended a, SoftExtended b) noexcept { return b <= a; }

private:
    static constexpr int Bias = 16383;
    static constexpr int MaxField = 0x7FFF;
    static constexpr std::uint16_t SignMask = 0x8000;
    static constexpr std::uint64_t IntegerBit = 1ULL << 63U;

    constexpr SoftExtended(std::uint16_t sign_exponent, std::uint64_t significand) noexcept
        : significand_(significand), sign_exponent_(sign_exponent)
    {
    }

    [[nodiscard]] constexpr int Field() const noexcept { return sign_exponent_ & MaxField; }
    [[nodiscard]] constexpr std::uint64_t Fraction() const noexcept { return significand_ & ~IntegerBit; }

    static constexpr SoftExtended Make(bool negative, int field, std::uint64_t significand) noexcept
    {
        return {static_cast<std::uint16_t>((negative ? SignMask : 0U) | static_cast<unsigned>(field)), significand};
    }
    static constexpr SoftExtended Zero(bool negative) noexcept { return Make(negative, 0, 0); }
    static constexpr SoftExtended Infinity(bool negative) noexcept { return Make(negative, MaxField, IntegerBit); }
    // The x87 "indefinite" NaN that an invalid operation produces.
    static constexpr SoftExtended DefaultNaN() noexcept
    {
        return Make(true, MaxField, IntegerBit | (IntegerBit >> 1U));
    }

    // A finite non-zero value as significand × 2^(exponent - Bias - 63) with
    // the integer bit set; a subnormal gets an exponent below 1.
    struct Unpacked {
        bool negative = false;
        int exponent = 0;
        std::uint64_t significand = 0;
    };

    [[nodiscard]] constexpr Unpacked Unpack() const noexcept
    {
        Unpacked u{SignBit(), Field() == 0 ? 1 : Field(), significand_};
        const int shift = std::countl_zero(u.significand);
        u.significand <<= static_cast<unsigned>(shift);
        u.exponent -= shift;
        return u;
    }

    static constexpr bool MagnitudeLess(SoftExtended a, SoftExtended b) noexcept
    {
        return a.Field() != b.Field() ? a.Field() < b.Field() : a.significand_ < b.significand_;
    }

    // Shifts the 128-bit high:low right, keeping whether a one was shifted
    // out in the lowest bit (the sticky bit), which is all rounding needs.
    static constexpr void ShiftRightSticky(std::uint64_t& high, std::uint64_t& low, int shift) noexcept
    {
        if (shift <= 0) {
            return;
        }
        if (shift >= 128) {
            low = (high | low) != 0 ? 1 : 0;
            high = 0;
            return;
        }
        const auto s = static_cast<unsigned>(shift);
        if (s < 64) {
            const bool sticky = (low << (64U - s)) != 0;
            low = (low >> s) | (high << (64U - s)) | (sticky ? 1U : 0U);
            high >>= s;
            return;
        }
        const unsigned rest = s - 64U;
        const bool sticky = low != 0 || (rest != 0 && (high << (64U - rest)) != 0);
        low = (rest == 0 ? high : high >> rest) | (sticky ? 1U : 0U);
        high = 0;
    }

    // Rounds the 128-bit significand high:low, worth
    // high:low × 2^(exponent - Bias - 127) and normalised (top bit of high
    // set), to 64 bits, ties to even, on the subnormal grid below the
    // normal range, to an infinity above it.
    static constexpr SoftExtended RoundAndPack(bool negative, int exponent, std::uint64_t high,
                                               std::uint64_t low) noexcept
    {
        if (exponent < 1) {
            ShiftRightSticky(high, low, 1 - exponent);
            exponent = 1;
        }
        const bool round = (low >> 63U) != 0;
        const bool sticky = (low << 1U) != 0;
        if (round && (sticky || (high & 1U) != 0)) {
            ++high;
            if (high == 0) {
                high = IntegerBit;
                ++exponent;
            }
        }
        if (exponent >= MaxField) {
            return Infinity(negative);
        }
        // A subnormal keeps exponent field 0; one that rounded up to the
        // integer bit has become the smallest normal number.
        return Make(negative, (high & IntegerBit) != 0 ? exponent : 0, high);
    }

    static constexpr SoftExtended Add(SoftExtended a, SoftExtended b) noexcept;

    std::uint64_t significand_ = 0;
    std::uint16_t sign_exponent_ = 0;
};

constexpr SoftExtended SoftExtended::FromDouble(double value) noexcept
{
    const auto bits = BitCast<std::uint64_t>(value);
    const bool negative = (bits >> 63U) != 0;
    const auto field = static_cast<int>((bits >> 52U) & 0x7FFU);
    const std::uint64_t fraction = bits & ((1ULL << 52U) - 1);
    if (field == 0x7FF) {
        return fraction == 0 ? Infinity(negative) : Make(negative, MaxField, IntegerBit | (IntegerBit >> 1U));
    }
    if (field == 0) {
        if (fraction == 0) {
            return Zero(negative);
        }
        // A subnormal double is a normal extended number.
        const int shift = std::countl_zero(fraction);
        return Make(negative, Bias + 63 - 1074 - shift, fraction << static_cast<unsigned>(shift));
    }
    return Make(negative, field - 1023 + Bias, IntegerBit | (fraction << 11U));
}

constexpr SoftExtended SoftExtended::FromUnsigned(std::uint64_t value) noexcept
{
    if (value == 0) {
        return Zero(false);
    }
    const int shift = std::countl_zero(value);
    return Make(false, Bias + 63 - shift, value << static_cast<unsigned>(shift));
}

constexpr double SoftExtended::ToDouble() const noexcept
{
    const std::uint64_t sign = SignBit() ? 1ULL << 63U : 0;
    if (IsNaN()) {
        return BitCast<double>(sign | 0x7FF8000000000000ULL);
    }
    if (IsInfinity()) {
        return BitCast<double>(sign | 0x7FF0000000000000ULL);
    }
    if (IsZero()) {
        return BitCast<double>(sign);
    }
    const Unpacked u = Unpack();
    const int field = u.exponent - Bias + 1023;
    if (field >= 0x7FF) {
        return BitCast<double>(sign | 0x7FF0000000000000ULL);
    }
    // Keep 53 bits (fewer for a subnormal double) with the dropped ones
    // below; the integer bit adds itself to the exponent field, so a
    // rounding carry moves on into it, up to the infinity pattern.
    std::uint64_t high = u.significand;
    std::uint64_t low = 0;
    ShiftRightSticky(high, low, 11 + (field >= 1 ? 0 : 1 - field));
    std::uint64_t bits = field >= 1 ? (static_cast<std::uint64_t>(field - 1) << 52U) + high : high;
    const std::uint64_t half = 1ULL << 63U;
    if (low > half || (low == half && (bits & 1U) != 0)) {
        ++bits;
    }
    return BitCast<double>(sign | bits);
}

constexpr std::uint64_t SoftExtended::RoundToUnsigned() const noexcept
{
    if (IsZero()) {
        return 0;
    }
    const Unpacked u = Unpack();
    const int scale = u.exponent - Bias;  // value = significand × 2^(scale - 63)
    if (scale > 63) {
        return ~0ULL;
    }
    std::uint64_t high = u.significand;
    std::uint64_t low = 0;
    ShiftRightSticky(high, low, 63 - scale);
    const std::uint64_t half = 1ULL << 63U;
    if (low > half || (low == half && (high & 1U) != 0)) {
        ++high;
    }
    return high;
}

constexpr SoftExtended SoftExtended::Add(SoftExtended a, SoftExtended b) noexcept
{
    if (a.IsNaN() || b.IsNaN()) {
        return DefaultNaN();
    }
    if (a.IsInfinity()) {
        return b.IsInfinity() && a.SignBit() != b.SignBit() ? DefaultNaN() : a;
    }
    if (b.IsInfinity()) {
        return b;
    }
    if (a.IsZero()) {
        // Rounding to nearest: -0 + -0 is -0, any other sum of zeros is +0.
        return b.IsZero() ? Zero(a.SignBit() && b.SignBit()) : b;
    }
    if (b.IsZero()) {
        return a;
    }
    Unpacked x = a.Unpack();
    Unpacked y = b.Unpack();
    if (x.exponent < y.exponent || (x.exponent == y.exponent && x.significand < y.significand)) {
        const Unpacked larger = y;
        y = x;
        x = larger;
    }
    // 64 guard bits and a sticky bit: the aligned smaller operand loses
    // nothing that could change the rounding.
    std::uint64_t y_high = y.significand;
    std::uint64_t y_low = 0;
    ShiftRightSticky(y_high, y_low, x.exponent - y.exponent);
    int exponent = x.exponent;
    if (x.negative == y.negative) {
        std::uint64_t high = x.significand + y_high;
        const bool carry = high < x.significand;
        std::uint64_t low = y_low;
        if (carry) {
            ShiftRightSticky(high, low, 1);
            high |= IntegerBit;
            ++exponent;
        }
        return RoundAndPack(x.negative, exponent, high, low);
    }
    // x >= y in magnitude, so the difference is not negative.
    const std::uint64_t low = 0 - y_low;
    std::uint64_t high = x.significand - y_high - (y_low != 0 ? 1U : 0U);
    if (high == 0 && low == 0) {
        return Zero(false);
    }
    // Cancellation shifts in at most one bit of the sticky range unless the
    // exponents were within one, in which case nothing was shifted out.
    const int shift = high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(low);
    std::uint64_t shifted_low = low;
    if (shift >= 64) {
        high = low << static_cast<unsigned>(shift - 64);
        shifted_low = 0;
    } else if (shift > 0) {
        high = (high << static_cast<unsigned>(shift)) | (low >> static_cast<unsigned>(64 - shift));
        shifted_low = low << static_cast<unsigned>(shift);
    }
    return RoundAndPack(x.negative, exponent - shift, high, shifted_low);
}

constexpr SoftExtended operator*(SoftExtended a, SoftExtended b) noexcept
{
    const bool negative = a.SignBit() != b.SignBit();
    if (a.IsNaN() || b.IsNaN()) {
        return SoftExtended::DefaultNaN();
    }
    if (a.IsInfinity() || b.IsInfinity()) {
        return a.IsZero() || b.IsZero() ? SoftExtended::DefaultNaN() : SoftExtended::Infinity(negative);
    }
    if (a.IsZero() || b.IsZero()) {
        return SoftExtended::Zero(negative);
    }
    const SoftExtended::Unpacked x = a.Unpack();
    const SoftExtended::Unpacked y = b.Unpack();
    auto [high, low] = wide::Multiply(x.significand, y.significand);
    int exponent = x.exponent + y.exponent - SoftExtended::Bias + 1;
    // The product of two normalised significands has its top bit at 127 or 126.
    if ((high & SoftExtended::IntegerBit) == 0) {
        high = (high << 1U) | (low >> 63U);
        low <<= 1U;
        --exponent;
    }
    return SoftExtended::RoundAndPack(negative, exponent, high, low);
}

constexpr SoftExtended operator/(SoftExtended a, SoftExtended b) noexcept
{
    const bool negative = a.SignBit() != b.SignBit();
    if (a.IsNaN() || b.IsNaN() || (a.IsInfinity() && b.IsInfinity()) || (a.IsZero() && b.IsZero())) {
        return SoftExtended::DefaultNaN();
    }
    if (a.IsInfinity() || b.IsZero()) {
        return SoftExtended::Infinity(negative);
    }
    if (a.IsZero() || b.IsInfinity()) {
        return SoftExtended::Zero(negative);
    }
    const SoftExtended::Unpacked x = a.Unpack();
    const SoftExtended::Unpacked y = b.Unpack();
    // The quotient of the significands lies between 1/2 and 2: its integer
    // bit, then 128 fraction bits by two long-division steps, then whether
    // anything remains.
    std::uint64_t remainder = x.significand;
    const bool integer = remainder >= y.significand;
    if (integer) {
        remainder -= y.significand;
    }
    const wide::QuotientRemainder first = wide::Divide(remainder, 0, y.significand);
    const wide::QuotientRemainder second = wide::Divide(first.remainder, 0, y.significand);
    const std::uint64_t sticky = second.remainder != 0 ? 1U : 0U;
    const int exponent = x.exponent - y.exponent + SoftExtended::Bias - (integer ? 0 : 1);
    if (integer) {
        return SoftExtended::RoundAndPack(
            negative, exponent, SoftExtended::IntegerBit | (first.quotient >> 1U),
            (first.quotient << 63U) | (second.quotient >> 1U) | (second.quotient & 1U) | sticky);
    }
    return SoftExtended::RoundAndPack(negative, exponent, first.quotient, second.quotient | sticky);
}

}  // namespace srcbeam
