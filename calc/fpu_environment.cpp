#include "calc/fpu_environment.h"

#if !(defined(__x86_64__) || defined(__i386__)) || !(defined(__GNUC__) || defined(__clang__))
#error "srcbeam needs an x86 target and a GCC-compatible compiler for the x87 control word"
#endif

namespace srcbeam {
namespace {

void WriteControlWord(std::uint16_t word) noexcept
{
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
    if (saved_ != CalculationControlWord) {
        WriteControlWord(saved_);
    }
}

}  // namespace srcbeam
