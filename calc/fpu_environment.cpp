/*
 * Puts the floating-point unit into the calculation mode, for good or for one scope, through the
 * x87 control word or else <cfenv>.
 */
#include "calc/fpu_environment.h"

#if !SRCBEAM_HAS_X87_CONTROL_WORD
#include <cfenv>
#endif

namespace srcbeam {

#if SRCBEAM_HAS_X87_CONTROL_WORD

namespace {

void WriteControlWord(std::uint16_t word) noexcept
{
    // Flags go first: a loaded word that unmasks an exception would otherwise trap on a stale
    // flag.
    asm volatile("fclex\n\tfldcw %0" : : "m"(word));
}

}  // namespace

std::uint16_t ReadControlWord() noexcept
{
    std::uint16_t word = 0;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}

void ResetFloatingPointEnvironment() noexcept
{
    WriteControlWord(CalculationControlWord);
}

ScopedCalculationPrecision::ScopedCalculationPrecision() noexcept : saved_(ReadControlWord())
{
    if (saved_ != CalculationControlWord) {
        WriteControlWord(CalculationControlWord);
    }
}

ScopedCalculationPrecision::~ScopedCalculationPrecision()
{
    // Same test as the constructor, so an unchanged word leaves the status flags alone too.
    if (saved_ != CalculationControlWord) {
        WriteControlWord(saved_);
    }
}

#else

void ResetFloatingPointEnvironment() noexcept
{
    std::feclearexcept(FE_ALL_EXCEPT);
    std::fesetround(FE_TONEAREST);
}

#endif

}  // namespace srcbeam
