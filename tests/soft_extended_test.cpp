// The software extended type against the x87 unit, bit for bit, on seeded
// operands chosen where rounding is hard: exact ties, cancellation,
// subnormal results, overflow, and values next to the midpoints between
// doubles. The x87 comparisons run where long double is the x87 format (any
// x86 build, whichever backend Ext uses); elsewhere they are skipped and the
// fixed cases below still pin the software results.
#include "calc/soft_extended.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "calc/extended_decimal.h"
#include "calc/fpu_environment.h"
#include "calc/wide_arithmetic.h"
#include "tests/extended_reference.h"

namespace srcbeam {
namespace {

constexpr int SamplesPerOperation = 1 << 21;

// Canonical x87 encodings only (the unit rejects unnormals as invalid).
ExtendedBits Encode(bool negative, int field, std::uint64_t significand)
{
    if (field <= 0) {
        field = 0;
        significand &= ~(1ULL << 63U);
    } else if (field >= 0x7FFF) {
        field = 0x7FFF;
        significand |= 1ULL << 63U;
    } else {
        significand |= 1ULL << 63U;
    }
    return {static_cast<std::uint16_t>((negative ? 0x8000U : 0U) | static_cast<unsigned>(field)), significand};
}

// Operands by kind: anywhere in the range, near 1 with few significant bits
// (so sums and products land on exact ties), near the bottom of the range
// (subnormal results), near the top (overflow), and special values.
class OperandSource {
public:
    explicit OperandSource(std::uint64_t seed) : random_(seed) {}

    ExtendedBits Next()
    {
        const bool negative = (random_() & 1U) != 0;
        switch (random_() % 8) {
            case 0:
                return Encode(negative, static_cast<int>(random_() % 0x8000), random_());
            case 1:
            case 2:
                return Encode(negative, Around(16383, 70), FewBits());
            case 3:
                return Encode(negative, Around(16383, 3), random_());
            case 4:
                return Encode(negative, Around(40, 80), (random_() & 1U) != 0 ? FewBits() : random_());
            case 5:
                return Encode(negative, Around(0x7FFE - 40, 40), random_());
            case 6:
                return Special(negative);
            default:
                return Encode(negative, Around(16383, 1100), random_());
        }
    }

    // An extended value close to a midpoint between two doubles, or between
    // two subnormal doubles, or at the edge of the double range.
    ExtendedBits NearDoubleMidpoint()
    {
        const bool negative = (random_() & 1U) != 0;
        const int field = (random_() & 1U) != 0 ? Around(16383 - 1022 - 30, 40) : Around(16383 + 1023, 2);
        const int shift = 11 + std::max(0, (16383 - 1022) - field);
        std::uint64_t significand = random_();
        if (shift < 64) {
            const std::uint64_t half = 1ULL << static_cast<unsigned>(shift - 1);
            const std::uint64_t mask = (half << 1U) - 1;
            const auto offset = static_cast<std::uint64_t>(static_cast<std::int64_t>(random_() % 5) - 2);
            significand = (significand & ~mask) + half + offset;
        }
        return Encode(negative, field, significand);
    }

    std::mt19937_64& Random() { return random_; }

private:
    int Around(int centre, int spread)
    {
        return centre + static_cast<int>(random_() % static_cast<std::uint64_t>(2 * spread + 1)) - spread;
    }

    // A significand with its low bits cleared: sums and products of two of
    // them fit, or just miss, the 64-bit significand.
    std::uint64_t FewBits()
    {
        const auto kept = static_cast<unsigned>(1 + random_() % 64);
        return kept == 64 ? random_() : random_() & ~((1ULL << (64U - kept)) - 1);
    }

    ExtendedBits Special(bool negative)
    {
        switch (random_() % 6) {
            case 0:
                return Encode(negative, 0, 0);  // zero
            case 1:
                return Encode(negative, 0x7FFF, 0);  // infinity
            case 2:
                return Encode(negative, 0, 1);  // smallest subnormal
            case 3:
                return Encode(negative, 1, 0);  // smallest normal
            case 4:
                return Encode(negative, 0x7FFE, ~0ULL);  // largest finite
            default:
                return Encode(negative, 16383 + static_cast<int>(random_() % 64), 0);  // a power of two
        }
    }

    std::mt19937_64 random_;
};

// Same bits, or both NaN (the payload is not kept).
::testing::AssertionResult SameValue(SoftExtended soft, long double hardware)
{
    const ExtendedBits expected = BitsOfLongDouble(hardware);
    if (soft.Bits() == expected || (soft.IsNaN() && std::isnan(hardware))) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "software " << soft.Bits() << ", x87 " << expected;
}

class AgainstX87 : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!LongDoubleIsX87) {
            GTEST_SKIP() << "long double is not the x87 format here";
        }
        // The reference is the unit at 64-bit precision, rounding to nearest.
        ResetFloatingPointEnvironment();
    }
};

template <typename SoftOperation, typename HardwareOperation>
void CompareBinary(std::uint64_t seed, SoftOperation soft, HardwareOperation hardware)
{
    OperandSource source(seed);
    for (int i = 0; i < SamplesPerOperation; ++i) {
        const ExtendedBits a = source.Next();
        const ExtendedBits b = source.Next();
        const SoftExtended result = soft(SoftExtended::FromBits(a), SoftExtended::FromBits(b));
        const long double expected = hardware(LongDoubleOfBits(a), LongDoubleOfBits(b));
        ASSERT_TRUE(SameValue(result, expected)) << "a " << a << ", b " << b;
    }
}

TEST_F(AgainstX87, Addition)
{
    CompareBinary(
        1, [](SoftExtended a, SoftExtended b) { return a + b; }, [](long double a, long double b) { return a + b; });
}

TEST_F(AgainstX87, Subtraction)
{
    CompareBinary(
        2, [](SoftExtended a, SoftExtended b) { return a - b; }, [](long double a, long double b) { return a - b; });
}

TEST_F(AgainstX87, Multiplication)
{
    CompareBinary(
        3, [](SoftExtended a, SoftExtended b) { return a * b; }, [](long double a, long double b) { return a * b; });
}

TEST_F(AgainstX87, Division)
{
    CompareBinary(
        4, [](SoftExtended a, SoftExtended b) { return a / b; }, [](long double a, long double b) { return a / b; });
}

TEST_F(AgainstX87, Comparisons)
{
    OperandSource source(5);
    for (int i = 0; i < SamplesPerOperation; ++i) {
        const ExtendedBits a_bits = source.Next();
        // Every fourth pair compares a value with itself or its negation.
        const ExtendedBits b_bits = i % 4 == 0   ? SoftExtended::FromBits(a_bits).Bits()
                                    : i % 4 == 1 ? (-SoftExtended::FromBits(a_bits)).Bits()
                                                 : source.Next();
        const SoftExtended a = SoftExtended::FromBits(a_bits);
        const SoftExtended b = SoftExtended::FromBits(b_bits);
        const long double x = LongDoubleOfBits(a_bits);
        const long double y = LongDoubleOfBits(b_bits);
        ASSERT_EQ(a == b, x == y) << a_bits << ' ' << b_bits;
        ASSERT_EQ(a < b, x < y) << a_bits << ' ' << b_bits;
        ASSERT_EQ(a <= b, x <= y) << a_bits << ' ' << b_bits;
        ASSERT_EQ(a > b, x > y) << a_bits << ' ' << b_bits;
        ASSERT_EQ(a >= b, x >= y) << a_bits << ' ' << b_bits;
    }
}

TEST_F(AgainstX87, RoundingToDouble)
{
    OperandSource source(6);
    for (int i = 0; i < SamplesPerOperation; ++i) {
        const ExtendedBits bits = i % 2 == 0 ? source.NearDoubleMidpoint() : source.Next();
        const double soft = SoftExtended::FromBits(bits).ToDouble();
        const auto hardware = static_cast<double>(LongDoubleOfBits(bits));
        ASSERT_TRUE(std::bit_cast<std::uint64_t>(soft) == std::bit_cast<std::uint64_t>(hardware) ||
                    (std::isnan(soft) && std::isnan(hardware)))
            << bits << ": software " << soft << ", x87 " << hardware;
    }
}

TEST_F(AgainstX87, ConversionsFromDoubleAndIntegers)
{
    std::mt19937_64 random(7);
    for (int i = 0; i < SamplesPerOperation; ++i) {
        const std::uint64_t bits = random();
        const double value = std::bit_cast<double>(bits);
        ASSERT_TRUE(SameValue(SoftExtended::FromDouble(value), static_cast<long double>(value))) << value;
        const auto integer = static_cast<std::int64_t>(bits >> (random() % 64));
        ASSERT_TRUE(SameValue(SoftExtended::FromInteger(-integer), static_cast<long double>(-integer)));
        ASSERT_TRUE(SameValue(SoftExtended::FromUnsigned(bits), static_cast<long double>(bits)));
    }
}

TEST_F(AgainstX87, RoundingToIntegerAndBinaryExponent)
{
    OperandSource source(8);
    std::mt19937_64& random = source.Random();
    for (int i = 0; i < SamplesPerOperation; ++i) {
        // Below 2^63, with every fraction and the exact halves.
        const int field = 16383 - 2 + static_cast<int>(random() % 64);
        std::uint64_t significand = random();
        if (i % 2 == 0) {
            // Clears the fraction bits; below one half every bit is fraction.
            const auto fractionBits = static_cast<unsigned>(std::max(0, 16383 + 63 - field - 1));
            significand &= fractionBits >= 64 ? 0ULL : ~0ULL << fractionBits;
        }
        const ExtendedBits bits = Encode(false, field, significand);
        const long double hardware = LongDoubleOfBits(bits);
        ASSERT_EQ(SoftExtended::FromBits(bits).RoundToUnsigned(), static_cast<std::uint64_t>(std::llrint(hardware)))
            << bits;
        const ExtendedBits any = source.Next();
        const long double value = LongDoubleOfBits(any);
        if (std::isfinite(value) && value != 0.0L) {
            int exponent = 0;
            (void)std::frexp(value, &exponent);
            ASSERT_EQ(SoftExtended::FromBits(any).BinaryExponent(), exponent) << any;
        }
    }
}

// The _ext literal is the value a correctly rounding compiler gives the
// long double literal where that is the x87 format.
TEST_F(AgainstX87, DecimalConstantsAreTheNearestExtendedValues)
{
    const struct {
        Ext constant;
        long double literal;
    } cases[] = {
        {3.14_ext, 3.14L},   {0.08_ext, 0.08L},
        {0.58_ext, 0.58L},   {1.25_ext, 1.25L},
        {2.5_ext, 2.5L},     {0.235_ext, 0.235L},
        {1.1_ext, 1.1L},     {0.4_ext, 0.4L},
        {0.25_ext, 0.25L},   {0.875_ext, 0.875L},
        {0.87_ext, 0.87L},   {0.7_ext, 0.7L},
        {2.1_ext, 2.1L},     {47.5_ext, 47.5L},
        {0.22_ext, 0.22L},   {0.104_ext, 0.104L},
        {1e-27_ext, 1e-27L}, {9.999e26_ext, 9.999e26L},
        {0.1_ext, 0.1L},     {1234567890.123456789_ext, 1234567890.123456789L},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.constant.Bits(), BitsOfLongDouble(c.literal)) << static_cast<double>(c.literal);
    }
}

// Fixed results that hold on every target, x87 or not.
TEST(SoftExtended, KnownResults)
{
    const SoftExtended one = SoftExtended::FromInteger(1);
    const SoftExtended three = SoftExtended::FromInteger(3);
    EXPECT_EQ((one / three).Bits(), (ExtendedBits{0x3FFD, 0xAAAAAAAAAAAAAAABULL}));
    EXPECT_EQ((SoftExtended::FromInteger(2) / three).Bits(), (ExtendedBits{0x3FFE, 0xAAAAAAAAAAAAAAABULL}));
    // 1 + 2^-64 is a tie between 1 and its successor: it rounds to even, 1.
    const SoftExtended tiny = SoftExtended::FromBits({0x3FFF - 64, 1ULL << 63U});
    EXPECT_EQ((one + tiny).Bits(), one.Bits());
    EXPECT_EQ((one + tiny + tiny).Bits(), one.Bits());
    EXPECT_EQ((one - one).Bits(), (ExtendedBits{0, 0}));
    EXPECT_TRUE((-SoftExtended() - SoftExtended()).SignBit());
    // The smallest subnormal halved is a tie with zero: zero.
    EXPECT_TRUE((SoftExtended::FromBits({0, 1}) / SoftExtended::FromInteger(2)).IsZero());
    EXPECT_TRUE((SoftExtended::FromBits({0x7FFE, ~0ULL}) * SoftExtended::FromInteger(2)).IsInfinity());
    EXPECT_EQ(SoftExtended::FromDouble(0.1).ToDouble(), 0.1);
    EXPECT_EQ(SoftExtended::FromBits({0x3FFF - 1075, 1ULL << 63U}).ToDouble(), 0.0);  // 2^-1075 ties to 0
    EXPECT_EQ((0.08_ext).Bits(), (ExtendedBits{0x3FFB, 0xA3D70A3D70A3D70AULL}));
    EXPECT_EQ((3.14_ext).Bits(), (ExtendedBits{0x4000, 0xC8F5C28F5C28F5C3ULL}));
}

TEST(WideArithmetic, PortableVersionsMatch)
{
    std::mt19937_64 random(9);
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t a = random() >> (random() % 64);
        const std::uint64_t b = random() >> (random() % 64);
        const wide::Uint128 product = wide::Multiply(a, b);
        const wide::Uint128 portable = wide::MultiplyPortable(a, b);
        ASSERT_EQ(product.high, portable.high);
        ASSERT_EQ(product.low, portable.low);
        const std::uint64_t divisor = b | 1U;
        const std::uint64_t high = a % divisor;
        const wide::QuotientRemainder q = wide::Divide(high, b, divisor);
        const wide::QuotientRemainder p = wide::DividePortable(high, b, divisor);
        ASSERT_EQ(q.quotient, p.quotient);
        ASSERT_EQ(q.remainder, p.remainder);
    }
}

}  // namespace
}  // namespace srcbeam
