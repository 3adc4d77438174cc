// Seeded, bounded property tests: the two conversions agree with each other
// for any finite value, and no section, however odd, leaves a non-finite
// number in the beam state or fails with anything but the four errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <random>
#include <string_view>

#include "calc/capacity.h"
#include "calc/errors.h"
#include "calc/numeric_field.h"
#include "calc/serviceability.h"
#include "tests/calc_fixture.h"
#include "tests/separator_guard.h"

namespace srcbeam {
namespace {

constexpr int Samples = 20000;

// A finite double from random bits: every exponent, subnormals and both zeros.
double RandomDouble(std::mt19937_64& random)
{
    for (;;) {
        const double value = std::bit_cast<double>(random());
        if (std::isfinite(value)) {
            return value;
        }
    }
}

// A normal extended value with a random 64-bit significand.
Ext RandomExtended(std::mt19937_64& random)
{
    std::uniform_int_distribution<int> exponent(-16000, 16000);
    const auto field = static_cast<std::uint16_t>(16383 + exponent(random) - 1);
    const auto sign = static_cast<std::uint16_t>((random() & 1U) != 0 ? 0x8000U : 0U);
    return Ext::FromBits({static_cast<std::uint16_t>(sign | field), random() | (1ULL << 63U)});
}

int SignificantDigitCount(const std::string& text)
{
    const std::string mantissa = text.substr(0, text.find('E'));
    int digits = 0;
    bool leading = true;
    for (const char c : mantissa) {
        if (c >= '1' && c <= '9') {
            leading = false;
        }
        if (c >= '0' && c <= '9' && !leading) {
            ++digits;
        }
    }
    return digits;
}

bool AllDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// General format: an optional minus; an integer part without leading zeros;
// a fraction that does not end in zero; in scientific form a single leading
// digit and an exponent with an optional minus and no leading zeros.
bool MatchesGeneralFormat(std::string_view text, char separator)
{
    if (text.starts_with('-')) {
        text.remove_prefix(1);
    }
    const std::size_t e = text.find('E');
    const std::string_view mantissa = text.substr(0, e);
    const std::size_t dot = mantissa.find(separator);
    const std::string_view whole = mantissa.substr(0, dot);
    if (whole.empty() || !AllDigits(whole) || (whole.size() > 1 && whole[0] == '0')) {
        return false;
    }
    if (dot != std::string_view::npos) {
        const std::string_view fraction = mantissa.substr(dot + 1);
        if (fraction.empty() || !AllDigits(fraction) || fraction.back() == '0') {
            return false;
        }
    }
    if (e == std::string_view::npos) {
        return true;
    }
    std::string_view exponent = text.substr(e + 1);
    if (exponent.starts_with('-')) {
        exponent.remove_prefix(1);
    }
    return whole.size() == 1 && whole[0] != '0' && !exponent.empty() && AllDigits(exponent) && exponent[0] != '0';
}

void CheckRoundTrip(Ext value, char separator)
{
    const std::string text = FormatResultField(value);
    ASSERT_TRUE(MatchesGeneralFormat(text, separator)) << text;
    ASSERT_LE(SignificantDigitCount(text), 15) << text;
    const Ext read = ReadNumericField(text);
    ASSERT_EQ(FormatResultField(read), text) << value.ToDouble();
}

TEST(Properties, FormattedTextReadsBackToTheSameText)
{
    for (const char* separator : {".", ","}) {
        const test::SeparatorGuard guard(separator);
        std::mt19937_64 random(20261216);
        for (int i = 0; i < Samples; ++i) {
            CheckRoundTrip(Ext::Of(RandomDouble(random)), separator[0]);
            CheckRoundTrip(RandomExtended(random), separator[0]);
        }
    }
}

// A text for a section input: ordinary, zero, negative, tiny, huge or no number.
std::string RandomInputText(std::mt19937_64& random)
{
    static const char* const specials[] = {"0", "-0", "1e-320", "1e300", "-1e300", "1E500", "35", "", "abc", "2.5"};
    switch (random() % 4) {
        case 0:
            return specials[random() % std::size(specials)];
        case 1:
            return FormatResultField(RandomDouble(random));
        default:
            return FormatResultField(Ext(static_cast<int>(random() % 1000)) - 100);
    }
}

TEST(Properties, AnySectionFinishesOrRaisesOneOfTheFourErrors)
{
    std::mt19937_64 random(42);
    TBeamState state;
    for (int i = 0; i < Samples / 4; ++i) {
        test::CapacityForm section;
        for (const InputInfo& info : InputTable) {
            if (info.window == Window::Main && info.kind == InputKind::Number) {
                section.texts[info.input] = RandomInputText(random);
            }
        }
        section.concrete_position = static_cast<std::int32_t>(random() % 7) - 2;
        section.steel_grade = (random() & 1U) != 0 ? "Q235" : "Q345";
        test::ServiceabilityForm loads;
        loads.ms = RandomInputText(random);
        loads.ml = RandomInputText(random);
        loads.span = RandomInputText(random);
        for (const bool capacity : {true, false}) {
            try {
                if (capacity) {
                    CalculateCapacity(state, section, section);
                } else {
                    CalculateServiceability(state, loads, loads);
                }
            } catch (const EConvertError&) {
            } catch (const EZeroDivide&) {
            } catch (const EInvalidOp&) {
            } catch (const EOverflow&) {
            }
            ASSERT_TRUE(test::AllFinite(state)) << "sample " << i;
        }
    }
}

}  // namespace
}  // namespace srcbeam
