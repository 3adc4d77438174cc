#include "calc/numeric_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "calc/decimal_separator.h"
#include "calc/errors.h"
#include "calc/extended.h"
#include "calc/fpu_environment.h"
#include "tests/separator_guard.h"

namespace srcbeam {
namespace {

using test::SeparatorGuard;

struct ReadCase {
    const char* text;
    long double value;
};

TEST(ReadNumericField, AcceptsTheNumberGrammar)
{
    const SeparatorGuard dot(".");
    const ReadCase cases[] = {
        {"12.5", 12.5L},   {"  12.5 ", 12.5L}, {"+3", 3.0L},    {"-0.5", -0.5L},  {"5.", 5.0L},
        {".5", 0.5L},      {".", 0.0L},        {"007", 7.0L},   {"1e3", 1000.0L}, {"1E3", 1000.0L},
        {"1E+3", 1000.0L}, {"1e+03", 1000.0L}, {"25e-1", 2.5L}, {"1e", 1.0L},     {"1E+", 1.0L},
        {".e5", 0.0L},     {"0e4999", 0.0L},   {"0.1", 0.1L},   {"3.14", 3.14L},  {"1e-3", 0.001L},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadNumericField(c.text), c.value);
    }
}

TEST(ReadNumericField, MinusSeparatorIsNegativeZeroShownAsZero)
{
    const long double value = ReadNumericField("-.");
    EXPECT_EQ(value, 0.0L);
    EXPECT_TRUE(std::signbit(value));
    EXPECT_EQ(FormatResultField(value), "0");
}

TEST(ReadNumericField, RoundsOnceToTheNearestExtendedValue)
{
    // glibc's strtold is correctly rounded; the test process keeps the C locale.
    const char* texts[] = {"0.1",
                           "2.675",
                           "123456789.123456789",
                           "9999999999999999999",
                           "1e-27",
                           "1.7976931348623157e27",
                           "0.000000000000000000000000003",
                           "4.9e-24",
                           "17.5",
                           "0.58",
                           "0.235"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ReadNumericField(text), std::strtold(text, nullptr));
    }
}

TEST(ReadNumericField, ExtremeMagnitudes)
{
    // 1E500 is an extended number; only storing it in a double overflows.
    EXPECT_GT(ReadNumericField("1E500"), 1e499L);
    EXPECT_THROW((void)Store(ReadNumericField("1E500")), EOverflow);
    EXPECT_EQ(Store(ReadNumericField("1E-400")), 0.0);
    // The exponent stops taking digits at 500: a digit left over is no number.
    EXPECT_THROW((void)ReadNumericField("1E5000"), EConvertError);
    // Too large for the extended range.
    EXPECT_THROW((void)ReadNumericField("1e4999"), EConvertError);
    EXPECT_THROW((void)ReadNumericField(std::string(5000, '9')), EConvertError);
    EXPECT_EQ(ReadNumericField("0." + std::string(6000, '0') + "1"), 0.0L);
}

TEST(ReadNumericField, RejectsEverythingElseWithTheWholeText)
{
    const SeparatorGuard dot(".");
    const char* texts[] = {
        "",       "   ",   "+",     "-",    "E5",  "- 5", "1 000",         "1.2.3",
        "0x10",   "INF",   "NAN",   "1,5",  "\t5", "5\t", "5\xE3\x80\x80", "\xEF\xBC\x91\xEF\xBC\x92",
        "1E5000", "5e1.0", "1e++3", "5 e3", "abc", "5\n"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        try {
            (void)ReadNumericField(text);
            ADD_FAILURE() << "accepted";
        } catch (const EConvertError& error) {
            EXPECT_EQ(error.what(), "'" + std::string(text) + "' is not a valid floating point value");
        }
    }
}

TEST(ReadNumericField, MessageKeepsTheWholeTextEvenANulByte)
{
    const std::string text("1E5000\t\0x", 10);
    try {
        (void)ReadNumericField(text);
        ADD_FAILURE() << "accepted";
    } catch (const EConvertError& error) {
        EXPECT_EQ(error.Message(), "'" + text + "' is not a valid floating point value");
    }
}

TEST(ReadNumericField, FollowsTheDecimalSeparator)
{
    const SeparatorGuard comma(",");
    EXPECT_EQ(ReadNumericField("1,5"), 1.5L);
    EXPECT_THROW((void)ReadNumericField("1.5"), EConvertError);
}

TEST(ReadNumericField, GivesBackTheControlWordItFound)
{
    ResetFloatingPointEnvironment();
    EXPECT_THROW((void)ReadNumericField("x"), EConvertError);
    (void)ReadNumericField("1e4000");
    EXPECT_EQ(ReadControlWord(), CalculationControlWord);
}

struct FormatCase {
    long double value;
    const char* text;
};

TEST(FormatResultField, GeneralFormatWithFifteenDigits)
{
    const SeparatorGuard dot(".");
    const FormatCase cases[] = {
        {2.0L / 3.0L, "0.666666666666667"},
        {1.0L / 3.0L, "0.333333333333333"},
        {150.0L, "150"},
        {-2.5L, "-2.5"},
        {1e-4L, "0.0001"},
        {1e-5L, "1E-5"},
        {1.5e-5L, "1.5E-5"},
        {9e-5L, "9E-5"},
        {123456789012345.0L, "123456789012345"},
        {2e15L + 3.0L, "2E15"},
        {1e15L, "1E15"},
        {999999999999999.6L, "1E15"},
        {1e20L, "1E20"},
        {0.1 + 0.2, "0.3"},
        {-0.0L, "0"},
        {0.0L, "0"},
        {1.0L, "1"},
        {100.0L, "100"},
        {0.00012345L, "0.00012345"},
        {-1.23456789012345e-300L, "-1.23456789012345E-300"},
        {std::numeric_limits<double>::max(), "1.79769313486232E308"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
        {std::numeric_limits<long double>::infinity(), "INF"},
        {-std::numeric_limits<long double>::infinity(), "-INF"},
        {std::numeric_limits<long double>::quiet_NaN(), "NAN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatResultField(c.value), c.text);
    }
}

TEST(FormatResultField, UsesTheDecimalSeparator)
{
    const SeparatorGuard comma(",");
    EXPECT_EQ(FormatResultField(12.5L), "12,5");
    EXPECT_EQ(FormatResultField(1.5e-5L), "1,5E-5");
    EXPECT_EQ(ReadNumericField(FormatResultField(2.0L / 3.0L)), ReadNumericField("0,666666666666667"));
}

TEST(DecimalSeparator, TakesOneCharacterFromTheLocale)
{
    EXPECT_EQ(DecimalSeparatorFromLocale(","), ",");
    EXPECT_EQ(DecimalSeparatorFromLocale("\xD9\xAB"), "\xD9\xAB");  // Arabic decimal separator
    EXPECT_EQ(DecimalSeparatorFromLocale(""), ".");
    EXPECT_EQ(DecimalSeparatorFromLocale(",,"), ".");
    EXPECT_EQ(DecimalSeparatorFromLocale("\xD9"), ".");
    EXPECT_FALSE(SetDecimalSeparator("ab"));
}

}  // namespace
}  // namespace srcbeam
