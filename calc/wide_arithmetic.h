#pragma once
// 64 × 64 → 128-bit multiplication and 128 ÷ 64-bit division, the two steps
// the software extended type needs beyond 64-bit integers. GCC and Clang on
// 64-bit targets have unsigned __int128; elsewhere (MSVC, 32-bit targets) the
// portable versions below, written on 32-bit halves and shift-and-subtract,
// give the same results. Both are constexpr so decimal constants can be
// rounded at compile time.

#include <cstdint>

namespace srcbeam::wide {

struct Uint128 {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
};

struct QuotientRemainder {
    std::uint64_t quotient = 0;
    std::uint64_t remainder = 0;
};

constexpr Uint128 MultiplyPortable(std::uint64_t a, std::uint64_t b) noexcept
{
    const std::uint64_t a_low = a & 0xFFFFFFFFU;
    const std::uint64_t a_high = a >> 32U;
    const std::uint64_t b_low = b & 0xFFFFFFFFU;
    const std::uint64_t b_high = b >> 32U;
    const std::uint64_t low_low = a_low * b_low;
    const std::uint64_t low_high = a_low * b_high;
    const std::uint64_t high_low = a_high * b_low;
    const std::uint64_t high_high = a_high * b_high;
    // The middle column cannot overflow: three 32-bit parts sum below 2^64.
    const std::uint64_t middle = (low_low >> 32U) + (low_high & 0xFFFFFFFFU) + (high_low & 0xFFFFFFFFU);
    return {high_high + (low_high >> 32U) + (high_low >> 32U) + (middle >> 32U),
            (middle << 32U) | (low_low & 0xFFFFFFFFU)};
}

// (high · 2^64 + low) ÷ divisor for high < divisor, so the quotient fits in
// 64 bits: restoring division, one quotient bit per step.
constexpr QuotientRemainder DividePortable(std::uint64_t high, std::uint64_t low, std::uint64_t divisor) noexcept
{
    std::uint64_t remainder = high;
    std::uint64_t quotient = 0;
    for (int bit = 0; bit < 64; ++bit) {
        const bool carry = (remainder >> 63U) != 0;
        remainder = (remainder << 1U) | (low >> 63U);
        low <<= 1U;
        quotient <<= 1U;
        if (carry || remainder >= divisor) {
            remainder -= divisor;
            quotient |= 1U;
        }
    }
    return {quotient, remainder};
}

#if defined(__SIZEOF_INT128__)

__extension__ typedef unsigned __int128 UnsignedInt128;  // NOLINT(modernize-use-using)

constexpr Uint128 Multiply(std::uint64_t a, std::uint64_t b) noexcept
{
    const UnsignedInt128 product = static_cast<UnsignedInt128>(a) * b;
    return {static_cast<std::uint64_t>(product >> 64U), static_cast<std::uint64_t>(product)};
}

constexpr QuotientRemainder Divide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor) noexcept
{
    const UnsignedInt128 dividend = (static_cast<UnsignedInt128>(high) << 64U) | low;
    return {static_cast<std::uint64_t>(dividend / divisor), static_cast<std::uint64_t>(dividend % divisor)};
}

#else

constexpr Uint128 Multiply(std::uint64_t a, std::uint64_t b) noexcept
{
    return MultiplyPortable(a, b);
}

constexpr QuotientRemainder Divide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor) noexcept
{
    return DividePortable(high, low, divisor);
}

#endif

}  // namespace srcbeam::wide
