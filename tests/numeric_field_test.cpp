/*
 * Checks the reading of numbers from field text into extended precision and the formatting of
 * results back to text. Both directions use one process-wide decimal separator, so tests that
 * depend on a particular one set it through a guard first. Reading either gives a value or raises
 * an error quoting the full text; formatting gives at most 15 significant digits, so reading
 * formatted text back need not restore the original value.
 */
#include "calc/numeric_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "calc/decimal_separator.h"
#include "calc/errors.h"
#include "calc/extended.h"
#include "calc/extended_decimal.h"
#include "calc/fpu_environment.h"
#include "tests/extended_reference.h"
#include "tests/separator_guard.h"

namespace srcbeam {
namespace {

using test::SeparatorGuard;

struct ReadCase {
    const char* text;
    Ext value;
};

TEST(ReadNumericField, AcceptsTheNumberGrammar)
{
    const SeparatorGuard dot(".");
    // Digits may be missing on either side of the separator, or on both: "." is 0. An exponent
    // mark without digits counts as exponent zero, so "1e" is 1. A zero mantissa stays zero
    // whatever the exponent, which is why "0e4999" passes while "1e4999" is refused further down.
    const ReadCase cases[] = {
        {"12.5", 12.5_ext}, {"  12.5 ", 12.5_ext},
        {"+3", 3},          {"-0.5", -0.5_ext},
        {"5.", 5},          {".5", 0.5_ext},
        {".", 0},           {"007", 7},
        {"1e3", 1000},      {"1E3", 1000},
        {"1E+3", 1000},     {"1e+03", 1000},
        {"25e-1", 2.5_ext}, {"1e", 1},
        {"1E+", 1},         {".e5", 0},
        {"0e4999", 0},      {"0.1", 0.1_ext},
        {"3.14", 3.14_ext}, {"1e-3", 0.001_ext},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadNumericField(c.text), c.value);
    }
}

TEST(ReadNumericField, MinusSeparatorIsNegativeZeroShownAsZero)
{
    const Ext value = ReadNumericField("-.");
    EXPECT_EQ(value, Ext(0));
    // Negative zero compares equal to zero, so the check above cannot see the sign; only the sign
    // bit shows it.
    EXPECT_TRUE(value.SignBit());
    EXPECT_EQ(FormatResultField(value), "0");
}

TEST(ReadNumericField, RoundsOnceToTheNearestExtendedValue)
{
    // glibc's strtold is correctly rounded; the test process keeps the C locale.
    if (!LongDoubleIsX87) {
        GTEST_SKIP() << "long double is not the x87 format here";
    }
    // The x87 format has a 64-bit significand, so 9999999999999999999, being below 2^64 (about
    // 1.8e19), is held exactly, where a double would have to round it.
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
        EXPECT_EQ(ReadNumericField(text).Bits(), BitsOfLongDouble(std::strtold(text, nullptr)));
    }
}

TEST(ReadNumericField, ExtremeMagnitudes)
{
    // 1E500 is an extended number; only storing it in a double overflows.
    EXPECT_GT(ReadNumericField("1E500"), ReadNumericField("1E499"));
    EXPECT_THROW((void)Store(ReadNumericField("1E500")), EOverflow);
    // Underflow is treated unlike overflow: 1E-400 lies below the smallest double, about 4.9E-324,
    // and is stored as zero without an exception.
    EXPECT_EQ(Store(ReadNumericField("1E-400")), 0.0);
    // The exponent stops taking digits at 500: a digit left over is no number.
    EXPECT_THROW((void)ReadNumericField("1E5000"), EConvertError);
    // Too large for the extended range.
    EXPECT_THROW((void)ReadNumericField("1e4999"), EConvertError);
    // The range limit holds for plain digits too: 5000 nines are nearly 1e5000, beyond the
    // extended maximum of about 1.2e4932.
    EXPECT_THROW((void)ReadNumericField(std::string(5000, '9')), EConvertError);
    // This is 1e-6001, too small even for an extended denormal, and it reads as zero instead of
    // raising.
    EXPECT_TRUE(ReadNumericField("0." + std::string(6000, '0') + "1").IsZero());
}

TEST(ReadNumericField, RejectsEverythingElseWithTheWholeText)
{
    const SeparatorGuard dot(".");
    // Only spaces may surround a number; tabs, newlines and U+3000 are refused, as are full-width
    // digits. "-" and "E5" fail for want of a digit or separator, though "-." and ".e5" are
    // accepted.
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
    // The explicit length keeps the embedded NUL. The literal has nine characters, so a length of
    // 10 takes in its terminating NUL as well.
    const std::string text("1E5000\t\0x", 10);
    try {
        (void)ReadNumericField(text);
        ADD_FAILURE() << "accepted";
    } catch (const EConvertError& error) {
        // The message is compared as a whole string, since a C string would end at the first NUL
        // and hide a lost tail.
        EXPECT_EQ(error.Message(), "'" + text + "' is not a valid floating point value");
    }
}

TEST(ReadNumericField, FollowsTheDecimalSeparator)
{
    const SeparatorGuard comma(",");
    EXPECT_EQ(ReadNumericField("1,5"), 1.5_ext);
    EXPECT_THROW((void)ReadNumericField("1.5"), EConvertError);
}

#if SRCBEAM_HAS_X87_CONTROL_WORD
TEST(ReadNumericField, GivesBackTheControlWordItFound)
{
    ResetFloatingPointEnvironment();
    // Reading must restore the control word on both ways out: this call leaves by an exception,
    // the next one returns a value.
    EXPECT_THROW((void)ReadNumericField("x"), EConvertError);
    (void)ReadNumericField("1e4000");
    EXPECT_EQ(ReadControlWord(), CalculationControlWord);
}
#endif

struct FormatCase {
    Ext value;
    const char* text;
};

TEST(FormatResultField, GeneralFormatWithFifteenDigits)
{
    const SeparatorGuard dot(".");
    // Plain notation holds up to 15 integer digits and down to 0.0001; beyond that an exponent is
    // used. Rounding comes before that choice: 999999999999999.6 rounds up to 16 digits and prints
    // as 1E15, and 2000000000000003 loses its final 3 and prints as 2E15.
    const FormatCase cases[] = {
        {Ext(2) / 3, "0.666666666666667"},
        {Ext(1) / 3, "0.333333333333333"},
        {150, "150"},
        {-2.5_ext, "-2.5"},
        {1e-4_ext, "0.0001"},
        {1e-5_ext, "1E-5"},
        {1.5e-5_ext, "1.5E-5"},
        {9e-5_ext, "9E-5"},
        {123456789012345_ext, "123456789012345"},
        {2e15_ext + 3, "2E15"},
        {1e15_ext, "1E15"},
        {999999999999999.6_ext, "1E15"},
        {1e20_ext, "1E20"},
        {Ext::Of(0.1 + 0.2), "0.3"},
        {-Ext(0), "0"},
        {0, "0"},
        {1, "1"},
        {100, "100"},
        {0.00012345_ext, "0.00012345"},
        {-1.23456789012345e-300_ext, "-1.23456789012345E-300"},
        {Ext::Of(std::numeric_limits<double>::max()), "1.79769313486232E308"},
        {Ext::Of(std::numeric_limits<double>::denorm_min()), "4.94065645841247E-324"},
        {Ext::Of(std::numeric_limits<double>::infinity()), "INF"},
        {Ext::Of(-std::numeric_limits<double>::infinity()), "-INF"},
        {Ext::Of(std::numeric_limits<double>::quiet_NaN()), "NAN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatResultField(c.value), c.text);
    }
}

TEST(FormatResultField, UsesTheDecimalSeparator)
{
    const SeparatorGuard comma(",");
    EXPECT_EQ(FormatResultField(12.5_ext), "12,5");
    EXPECT_EQ(FormatResultField(1.5e-5_ext), "1,5E-5");
    // The expected side is the 15-digit text, not 2/3 itself, because the digits dropped in
    // formatting cannot be read back.
    EXPECT_EQ(ReadNumericField(FormatResultField(Ext(2) / 3)), ReadNumericField("0,666666666666667"));
}

TEST(DecimalSeparator, TakesOneCharacterFromTheLocale)
{
    // One character may be several bytes, as in the Arabic case. Empty text, two characters or a
    // lone lead byte give the default dot.
    EXPECT_EQ(DecimalSeparatorFromLocale(","), ",");
    EXPECT_EQ(DecimalSeparatorFromLocale("\xD9\xAB"), "\xD9\xAB");  // Arabic decimal separator
    EXPECT_EQ(DecimalSeparatorFromLocale(""), ".");
    EXPECT_EQ(DecimalSeparatorFromLocale(",,"), ".");
    EXPECT_EQ(DecimalSeparatorFromLocale("\xD9"), ".");
    EXPECT_FALSE(SetDecimalSeparator("ab"));
}

}  // namespace
}  // namespace srcbeam
