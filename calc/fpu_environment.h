#pragma once
// The x87 floating-point environment the calculations run in: 64-bit
// significand, rounding to nearest (ties to even). Faults are found by
// checked operations (see extended.h), so every hardware exception stays
// masked and the unit never traps.

#include <cstdint>

namespace srcbeam {

// Precision control 64-bit, rounding to nearest, all exceptions masked.
inline constexpr std::uint16_t CalculationControlWord = 0x037F;

// Clears the status flags and loads CalculationControlWord. Called at
// start-up and after every fault.
void ResetFloatingPointEnvironment() noexcept;

[[nodiscard]] std::uint16_t ReadControlWord() noexcept;

// Sets the calculation control word for one conversion and gives the unit
// back with the control word it found.
class ScopedCalculationPrecision {
public:
    ScopedCalculationPrecision() noexcept;
    ~ScopedCalculationPrecision();
    ScopedCalculationPrecision(const ScopedCalculationPrecision&) = delete;
    ScopedCalculationPrecision& operator=(const ScopedCalculationPrecision&) = delete;

private:
    std::uint16_t saved_;
};

}  // namespace srcbeam
