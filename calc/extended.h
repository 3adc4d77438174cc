#pragma once
// Extended-precision arithmetic for the calculations.
//
// Every formula is evaluated on the x87 80-bit format (64-bit significand)
// and rounded to double only when its result is stored. Two backends give
// the same bits: the x87 unit itself where long double is that format (x86
// with GCC or Clang, MinGW), and SoftExtended everywhere else (ARM, MSVC),
// or on x86 when built with SRCBEAM_SOFT_EXTENDED=ON to compare the two.
//
// The three faults the rules define are detected by checked operations where
// they happen, never by reading the hardware status flags (compilers are free
// to move floating-point code across such reads):
//  - a division checks its divisor: zero over zero is an invalid operation,
//    anything else over zero a division by zero;
//  - a store checks that the rounded double is finite, so a result too large
//    for a double raises EOverflow before the field changes.
// Sums, differences and products need no check of their own: their operands
// are doubles from the beam state or exact constants, and no chain of them in
// the formulas comes near the extended range (1.19E4932). The one way past
// it is a huge typed value times its unit factor; that infinity, or a NaN
// made from it later in the same step, fails the store as an overflow, which
// is the step where the overflow happened.

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "calc/errors.h"
#include "calc/soft_extended.h"

#if !SRCBEAM_SOFT_EXTENDED
#include <cstring>
#endif

static_assert(std::numeric_limits<double>::is_iec559, "srcbeam needs IEEE 754 doubles");

#if !SRCBEAM_SOFT_EXTENDED
static_assert(std::numeric_limits<long double>::digits == 64,
              "the x87 backend needs the 80-bit extended format for long double; build with SRCBEAM_SOFT_EXTENDED");
#endif

namespace srcbeam {

// Which backend this build computes with, for --version and the benchmarks.
inline constexpr std::string_view ExtendedBackend =
    SRCBEAM_SOFT_EXTENDED ? "software 80-bit extended" : "x87 80-bit extended";

// An extended intermediate value. It can be built from int constants, from
// decimal constants only through the _ext literal (extended_decimal.h), and
// from a stored double only through Ext::Of. A floating-point literal does
// not compile: a double literal widened, or a long double literal (quad on
// ARM, double with MSVC), is not the extended value nearest the decimal.
class Ext {
#if SRCBEAM_SOFT_EXTENDED
    using Number = SoftExtended;
    static constexpr Number FromDouble(double value) noexcept
    {
        return SoftExtended::FromDouble(value);
    }
    static constexpr Number FromInteger(std::int64_t value) noexcept
    {
        return SoftExtended::FromInteger(value);
    }
    static constexpr Number FromUnsigned(std::uint64_t value) noexcept
    {
        return SoftExtended::FromUnsigned(value);
    }
#else
    using Number = long double;
    static constexpr Number FromDouble(double value) noexcept
    {
        return value;
    }
    static constexpr Number FromInteger(std::int64_t value) noexcept
    {
        return static_cast<long double>(value);
    }
    static constexpr Number FromUnsigned(std::uint64_t value) noexcept
    {
        return static_cast<long double>(value);
    }
#endif

public:
    constexpr Ext(int value) noexcept : value_(FromInteger(value)) {}  // NOLINT(google-explicit-constructor)
    Ext(double) = delete;
    Ext(long double) = delete;

    // A value read back from the beam state; every double is exact in extended.
    static constexpr Ext Of(double stored) noexcept
    {
        return Ext(Raw{}, FromDouble(stored));
    }
    // Exact: a 64-bit integer fits the 64-bit significand.
    static constexpr Ext OfUnsigned(std::uint64_t value) noexcept
    {
        return Ext(Raw{}, FromUnsigned(value));
    }

    static Ext FromBits(ExtendedBits bits) noexcept;
    [[nodiscard]] ExtendedBits Bits() const noexcept;

    // The nearest double, with no check: subnormal or infinite outside the
    // normal range. Store is the checked rounding.
    [[nodiscard]] constexpr double ToDouble() const noexcept;

    friend constexpr Ext operator+(Ext a, Ext b) noexcept
    {
        return Ext(Raw{}, a.value_ + b.value_);
    }
    friend constexpr Ext operator-(Ext a, Ext b) noexcept
    {
        return Ext(Raw{}, a.value_ - b.value_);
    }
    friend constexpr Ext operator*(Ext a, Ext b) noexcept
    {
        return Ext(Raw{}, a.value_ * b.value_);
    }
    friend constexpr Ext operator/(Ext a, Ext b)
    {
        if (b.IsZero()) {
            RaiseFault(a.IsZero() ? Fault::InvalidOperation : Fault::DivisionByZero);
        }
        return Ext(Raw{}, a.value_ / b.value_);
    }
    friend constexpr Ext operator-(Ext a) noexcept
    {
        return Ext(Raw{}, -a.value_);
    }

    friend constexpr bool operator==(Ext a, Ext b) noexcept
    {
        return a.value_ == b.value_;
    }
    friend constexpr bool operator<(Ext a, Ext b) noexcept
    {
        return a.value_ < b.value_;
    }
    friend constexpr bool operator<=(Ext a, Ext b) noexcept
    {
        return a.value_ <= b.value_;
    }
    friend constexpr bool operator>(Ext a, Ext b) noexcept
    {
        return a.value_ > b.value_;
    }
    friend constexpr bool operator>=(Ext a, Ext b) noexcept
    {
        return a.value_ >= b.value_;
    }

    // What the two text conversions need besides arithmetic.
    [[nodiscard]] constexpr bool IsZero() const noexcept
    {
        return value_ == Number(FromInteger(0));
    }
    [[nodiscard]] constexpr bool IsNaN() const noexcept;
    [[nodiscard]] constexpr bool IsInfinity() const noexcept;
    [[nodiscard]] bool SignBit() const noexcept;
    // e with |value| = f × 2^e and 0.5 <= f < 1, for a finite non-zero value.
    [[nodiscard]] int BinaryExponent() const noexcept;
    // The nearest integer, ties to even, of a value from 0 below 2^63.
    [[nodiscard]] std::uint64_t RoundToUnsigned() const noexcept;

private:
    struct Raw {};
    constexpr Ext(Raw /*unused*/, Number value) noexcept : value_(value) {}

    Number value_;
};

#if SRCBEAM_SOFT_EXTENDED

inline Ext Ext::FromBits(ExtendedBits bits) noexcept
{
    return Ext(Raw{}, SoftExtended::FromBits(bits));
}
constexpr double Ext::ToDouble() const noexcept
{
    return value_.ToDouble();
}
inline ExtendedBits Ext::Bits() const noexcept
{
    return value_.Bits();
}
constexpr bool Ext::IsNaN() const noexcept
{
    return value_.IsNaN();
}
constexpr bool Ext::IsInfinity() const noexcept
{
    return value_.IsInfinity();
}
inline bool Ext::SignBit() const noexcept
{
    return value_.SignBit();
}
inline int Ext::BinaryExponent() const noexcept
{
    return value_.BinaryExponent();
}
inline std::uint64_t Ext::RoundToUnsigned() const noexcept
{
    return value_.RoundToUnsigned();
}

#else

// The x87 register layout in memory: significand, then sign and exponent.
inline Ext Ext::FromBits(ExtendedBits bits) noexcept
{
    long double value = 0.0L;
    std::memcpy(&value, &bits.significand, sizeof bits.significand);
    std::memcpy(reinterpret_cast<unsigned char*>(&value) + sizeof bits.significand, &bits.sign_exponent,
                sizeof bits.sign_exponent);
    return Ext(Raw{}, value);
}
inline ExtendedBits Ext::Bits() const noexcept
{
    ExtendedBits bits;
    std::memcpy(&bits.significand, &value_, sizeof bits.significand);
    std::memcpy(&bits.sign_exponent, reinterpret_cast<const unsigned char*>(&value_) + sizeof bits.significand,
                sizeof bits.sign_exponent);
    return bits;
}
constexpr double Ext::ToDouble() const noexcept
{
    return static_cast<double>(value_);
}
constexpr bool Ext::IsNaN() const noexcept
{
    return __builtin_isnan(value_);
}
constexpr bool Ext::IsInfinity() const noexcept
{
    return __builtin_isinf(value_);
}
inline bool Ext::SignBit() const noexcept
{
    return __builtin_signbit(value_);
}
inline int Ext::BinaryExponent() const noexcept
{
    int exponent = 0;
    (void)__builtin_frexpl(value_, &exponent);
    return exponent;
}
inline std::uint64_t Ext::RoundToUnsigned() const noexcept
{
    // Under the calculation control word the conversion rounds to nearest.
    return static_cast<std::uint64_t>(__builtin_llrintl(value_));
}

#endif

// Rounds an extended value to the double that a beam-state field holds.
// A value too large for a double raises EOverflow before anything is stored;
// one too small becomes a subnormal or zero, which is no fault.
inline double Store(Ext value)
{
    const double stored = value.ToDouble();
    if (!std::isfinite(stored)) {
        RaiseFault(Fault::Overflow);
    }
    return stored;
}

}  // namespace srcbeam
