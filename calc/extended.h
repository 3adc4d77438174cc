#pragma once
// Extended-precision arithmetic for the calculations.
//
// Every formula is evaluated on the x87 80-bit format (64-bit significand)
// and rounded to double only when its result is stored. The three faults the
// rules define (division by zero, zero divided by zero, overflow) are
// detected by checking each operation where it happens: the hardware status
// flags are never read, because compilers are free to move floating-point
// code across such reads.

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

    friend Ext operator+(Ext a, Ext b) { return Checked(a.value_ + b.value_); }
    friend Ext operator-(Ext a, Ext b) { return Checked(a.value_ - b.value_); }
    friend Ext operator*(Ext a, Ext b) { return Checked(a.value_ * b.value_); }
    friend Ext operator/(Ext a, Ext b)
    {
        if (b.value_ == 0.0L) {
            RaiseFault(a.value_ == 0.0L ? Fault::InvalidOperation : Fault::DivisionByZero);
        }
        return Checked(a.value_ / b.value_);
    }
    friend Ext operator-(Ext a) noexcept { return Ext(-a.value_); }

    friend bool operator<=(Ext a, Ext b) noexcept { return a.value_ <= b.value_; }
    friend bool operator>(Ext a, Ext b) noexcept { return a.value_ > b.value_; }

private:
    // Operands are always finite, so the only fault a sum, difference or
    // product can meet is a result beyond the extended range.
    static Ext Checked(long double result)
    {
        if (std::isinf(result)) {
            RaiseFault(Fault::Overflow);
        }
        return Ext(result);
    }

    long double value_;
};

// Rounds an extended value to the double that a beam-state field holds.
// A value too large for a double raises EOverflow before anything is stored;
// one too small becomes a subnormal or zero, which is no fault.
inline double Store(Ext value)
{
    const auto stored = static_cast<double>(value.Value());
    if (std::isinf(stored)) {
        RaiseFault(Fault::Overflow);
    }
    return stored;
}

}  // namespace srcbeam
