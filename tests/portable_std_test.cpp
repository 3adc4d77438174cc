// The fallbacks of calc/portable_std.h must give what the standard library
// gives where it has the facility: the WebAssembly build uses them, and its
// texts must be the native ones byte for byte.

#include "calc/portable_std.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace srcbeam {
namespace {

TEST(FixedDecimalText, PrintfGivesTheDigitsOfToChars)
{
    // Exact ties on the binary value round to even; the others are the
    // rounding edges, extremes and ordinary ratios.
    const std::array<double, 14> edges{0.0625,
                                       0.1875,
                                       0.0005,
                                       0.0015,
                                       2.5e-4,
                                       0.9995,
                                       1.0005,
                                       0.0,
                                       -0.0,
                                       -1.2345,
                                       1e300,
                                       std::numeric_limits<double>::max(),
                                       std::numeric_limits<double>::denorm_min(),
                                       123456.7895};
    for (const double value : edges) {
        EXPECT_EQ(FixedDecimalTextByPrintf(value, 3), FixedDecimalText(value, 3)) << value;
    }
    std::mt19937_64 random(26);
    std::uniform_real_distribution<double> ratios(0.0, 5.0);
    for (int i = 0; i < 200000; ++i) {
        const double ratio = ratios(random);
        // Multiples of 1/2048 between the ratios put many exact ties in.
        const double tie = std::ldexp(std::floor(std::ldexp(ratio, 11)), -11);
        ASSERT_EQ(FixedDecimalTextByPrintf(ratio, 3), FixedDecimalText(ratio, 3)) << ratio;
        ASSERT_EQ(FixedDecimalTextByPrintf(tie, 3), FixedDecimalText(tie, 3)) << tie;
    }
}

TEST(BitCast, SameBitsAsTheStandard)
{
    for (const double value : {0.0, -0.0, 1.5, -3.25e-310, std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(BitCast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(value));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(BitCast<double>(BitCast<std::uint64_t>(value))),
                  std::bit_cast<std::uint64_t>(value));
    }
}

}  // namespace
}  // namespace srcbeam
