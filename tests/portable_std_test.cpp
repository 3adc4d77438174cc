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

TEST(ShortestDoubleText, PrintfGivesTheTextOfToChars)
{
    // Where fixed and scientific notation change places, whole numbers past
    // the last exact digit, ties between the two lengths, the extremes.
    const std::array<double, 22> edges{0.0,
                                       -0.0,
                                       0.1,
                                       0.3,
                                       1e-4,
                                       1.25e-5,
                                       1e5,
                                       123456.0,
                                       1e16,
                                       1.2345e16,
                                       123456789012345678.0,
                                       123456789012345678901.0,
                                       0x1p70,
                                       1e21,
                                       1e23,
                                       -2.5e20,
                                       600.5,
                                       1.0 / 3.0,
                                       std::numeric_limits<double>::max(),
                                       std::numeric_limits<double>::min(),
                                       std::numeric_limits<double>::denorm_min(),
                                       std::numeric_limits<double>::infinity()};
    for (const double value : edges) {
        EXPECT_EQ(ShortestDoubleTextByPrintf(value), ShortestDoubleText(value)) << value;
    }
    // Any bit pattern, and the round numbers a range of inputs steps through.
    std::mt19937_64 random(26);
    for (int i = 0; i < 20000; ++i) {
        const double any = std::bit_cast<double>(random());
        if (std::isfinite(any)) {
            ASSERT_EQ(ShortestDoubleTextByPrintf(any), ShortestDoubleText(any)) << any;
        }
        const double stepped = static_cast<double>(random() % 100000) * 0.05 - 1000.0;
        ASSERT_EQ(ShortestDoubleTextByPrintf(stepped), ShortestDoubleText(stepped)) << stepped;
    }
}

TEST(GeneralDoubleText, PrintfGivesTheTextOfToChars)
{
    std::mt19937_64 random(26);
    const std::array<double, 6> edges{0.0, 0.1, 1e-5, 123456789.0, 1e300, 9.9999999999999995e-8};
    for (int precision = 1; precision <= 21; ++precision) {
        for (const double value : edges) {
            EXPECT_EQ(GeneralDoubleTextByPrintf(value, precision), GeneralDoubleText(value, precision)) << value;
        }
        for (int i = 0; i < 2000; ++i) {
            const double any = std::bit_cast<double>(random());
            if (std::isfinite(any)) {
                ASSERT_EQ(GeneralDoubleTextByPrintf(any, precision), GeneralDoubleText(any, precision)) << any;
            }
        }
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
