#pragma once
// Extended-precision arithmetic for the calculations.
//
// Every formula is evaluated on the x87 80-bit format (64-bit significand)
// and rounded to double only when its result is stored. The three faults the
// rules define are detected by checked operations where they happen, never by
// reading the hardware status flags (compilers are free to move
// floating-point code across such reads):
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
#include <limits>

#include "calc/errors.h"

static_assert(std::numeric_limits<long double>::digits == 64,
              "srcbeam needs the x87 80-bit extended format for long double");
static_assert(std::numeric_limits<double>::is_iec559, "srcbeam needs IEEE 754 doubles");

namespace srcbeam {

// An extended intermediate value. It can be built from long double and int
// constants, and from a stored double only through Ext::Of, so that a decimal
// constant written as a double literal (0.08 rather than 0.08L) does not compile:
// widening a double literal gives a different number from the nearest extended
// value.
class Ext {
public:
    constexpr Ext(long double value) noexcept : value_(value) {}  // NOLINT(google-explicit-constructor)
    constexpr Ext(int value) noexcept : value_(value) {}          // NOLINT(google-explicit-constructor)
    Ext(double) = delete;

    // A value read back from the beam state; every double is exact in extended.
    static constexpr Ext Of(double stored) noexcept
    {
        Ext e(0);
        e.value_ = stored;
        return e;
    }

    [[nodiscard]] constexpr long double Value() const noexcept { return value_; }

    friend Ext operator+(Ext a, Ext b) noexcept { return Ext(a.value_ + b.value_); }
    friend Ext operator-(Ext a, Ext b) noexcept { return Ext(a.value_ - b.value_); }
    friend Ext operator*(Ext a, Ext b) noexcept { return Ext(a.value_ * b.value_); }
    friend Ext operator/(Ext a, Ext b)
    {
        if (b.value_ == 0.0L) {
            RaiseFault(a.value_ == 0.0L ? Fault::InvalidOperation : Fault::DivisionByZero);
        }
        return Ext(a.value_ / b.value_);
    }
    friend Ext operator-(Ext a) noexcept { return Ext(-a.value_); }

    friend bool operator<=(Ext a, Ext b) noexcept { return a.value_ <= b.value_; }
    friend bool operator>(Ext a, Ext b) noexcept { return a.value_ > b.value_; }

private:
    long double value_;
};

// Rounds an extended value to the double that a beam-state field holds.
// A value too large for a double raises EOverflow before anything is stored;
// one too small becomes a subnormal or zero, which is no fault.
inline double Store(Ext value)
{
    const auto stored = static_cast<double>(value.Value());
    if (!std::isfinite(stored)) {
        RaiseFault(Fault::Overflow);
    }
    return stored;
}

}  // namespace srcbeam
