#pragma once
// The floating-point environment the calculations run in. With the x87
// backend that is the x87 unit: 64-bit significand, rounding to nearest
// (ties to even). Faults are found by checked operations (see extended.h),
// so every hardware exception stays masked and the unit never traps. With
// the software backend the extended arithmetic is integer code; the
// hardware only compares and copies doubles, and is kept at its default
// rounding to nearest with clear flags.

#include <cstdint>

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define SRCBEAM_HAS_X87_CONTROL_WORD 1
#else
#define SRCBEAM_HAS_X87_CONTROL_WORD 0
#endif

namespace srcbeam {

// Clears the status flags and sets rounding to nearest (on x87, loads
// CalculationControlWord). Called at start-up and after every fault.
void ResetFloatingPointEnvironment() noexcept;

#if SRCBEAM_HAS_X87_CONTROL_WORD

// Precision control 64-bit, rounding to nearest, all exceptions masked.
inline constexpr std::uint16_t CalculationControlWord = 0x037F;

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

#endif

}  // namespace srcbeam
