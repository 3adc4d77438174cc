#pragma once
// The interface of Ext on plain SSE doubles: the same formulas, stores and
// checks with every intermediate rounded to double. The benchmarks run the
// calculations on it to see what the extended-precision rule itself costs;
// the program never uses it.

#include <cmath>
#include <string>

#include "calc/errors.h"
#include "calc/extended.h"
#include "calc/numeric_field.h"

namespace srcbeam {

class PlainDouble {
public:
    // Constants and converted inputs arrive extended and are rounded once.
    constexpr PlainDouble(Ext value) noexcept : value_(value.ToDouble()) {}  // NOLINT
    constexpr PlainDouble(int value) noexcept : value_(value) {}             // NOLINT
    PlainDouble(double) = delete;

    static constexpr PlainDouble Of(double stored) noexcept
    {
        PlainDouble d(0);
        d.value_ = stored;
        return d;
    }

    [[nodiscard]] constexpr double Value() const noexcept { return value_; }
    [[nodiscard]] constexpr double ToDouble() const noexcept { return value_; }

    friend PlainDouble operator+(PlainDouble a, PlainDouble b) noexcept { return Of(a.value_ + b.value_); }
    friend PlainDouble operator-(PlainDouble a, PlainDouble b) noexcept { return Of(a.value_ - b.value_); }
    friend PlainDouble operator*(PlainDouble a, PlainDouble b) noexcept { return Of(a.value_ * b.value_); }
    friend PlainDouble operator/(PlainDouble a, PlainDouble b)
    {
        if (b.value_ == 0.0) {
            RaiseFault(a.value_ == 0.0 ? Fault::InvalidOperation : Fault::DivisionByZero);
        }
        return Of(a.value_ / b.value_);
    }
    friend PlainDouble operator-(PlainDouble a) noexcept { return Of(-a.value_); }

    friend bool operator<(PlainDouble a, PlainDouble b) noexcept { return a.value_ < b.value_; }
    friend bool operator<=(PlainDouble a, PlainDouble b) noexcept { return a.value_ <= b.value_; }
    friend bool operator>(PlainDouble a, PlainDouble b) noexcept { return a.value_ > b.value_; }

private:
    double value_;
};

inline double Store(PlainDouble value)
{
    if (!std::isfinite(value.Value())) {
        RaiseFault(Fault::Overflow);
    }
    return value.Value();
}

inline std::string FormatResultField(PlainDouble value)
{
    return FormatResultField(value.Value());
}

}  // namespace srcbeam
