/*
 * Checks that a formula object built from named quantities gives consistent text and numbers. The
 * same term is printed as symbols, printed with a beam's values put in, and evaluated in extended
 * or plain doubles. The tests start from one sample beam and alter their own copy, so expected
 * strings and hand-written arithmetic both depend on its figures.
 */
#include "calc/formula.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <type_traits>

#include "calc/capacity_formulas.h"
#include "calc/plain_double.h"
#include "calc/serviceability_formulas.h"

namespace srcbeam::formula {
namespace {

using namespace srcbeam::method;

std::string Plain(double value)
{
    // std::to_string gives six decimals, so 600 arrives as "600.000000". The point stops the
    // stripping of zeros, which leaves "600." and keeps the zeros of the number itself; 1.5 ends
    // as "1.5".
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') {
        text.pop_back();
    }
    return text;
}

TBeamState Section()
{
    // Fields not set here keep what TBeamState gives them. Changing a figure changes the
    // substituted strings expected below.
    TBeamState s;
    s.Depth = 600;
    s.Width = 300;
    s.SteelDepth = 400;
    s.FlangeWidth = 200;
    s.FlangeThickness = 14;
    s.WebThickness = 10;
    s.TensionFlangeCover = 100;
    s.ShortTermMoment = 2.5e8;
    s.Theta = 1.5;
    s.LongTermMoment = 1e8;
    return s;
}

// Brackets appear exactly where the nesting needs them, as symbols and with
// the values put in; powers are written out with their values.
TEST(Formula, PrintsTheNestingItEvaluates)
{
    const TBeamState s = Section();
    struct Case {
        std::string symbols;
        std::string substituted;
        std::string printedSymbols;
        std::string printedValues;
    };
    const auto row = [&](const auto& term, std::string symbols, std::string substituted) {
        return Case{std::move(symbols), std::move(substituted), Symbols(term), Substituted(term, s, &Plain)};
    };
    // The first two rows differ in value as well as text: 600 − 100 − 14 is 486, but 600 − (100 −
    // 14) is 514, so a dropped bracket would print a wrong formula.
    const Case cases[] = {
        row((h - as) - tf, "h − as − tf", "600 − 100 − 14"),
        row(h - (as - tf), "h − (as − tf)", "600 − (100 − 14)"),
        row(h / (b * tw), "h / (b × tw)", "600 / (300 × 10)"),
        row((h * b) / tw, "h × b / tw", "600 × 300 / 10"),
        row((h + b) * tw, "(h + b) × tw", "(600 + 300) × 10"),
        row(TimesSquare(2 * bs, hs + tf) / 4, "2 × bs × (hs + tf)² / 4", "2 × 200 × (400 + 14) × (400 + 14) / 4"),
        row(TimesCube(b, h) / 12, "b × h³ / 12", "300 × 600 × 600 × 600 / 12"),
        row((tw * Squared(h - as)) / 2, "tw × (h − as)² / 2", "10 × (600 − 100) × (600 − 100) / 2"),
        row(((-0.4_k) * h) + 2, "−0.4 × h + 2", "−0.4 × 600 + 2"),
        row(At, "At", "(0 + 0 + (400 − 2 × 14) × 0 × 10)"),
        row(Typed{Ms, "Ms (kN·m)", mega}, "Ms (kN·m) × 10⁶", "250 × 1000000"),
        row(fy * (h - edge), "fy × (h − 35)", "310 × (600 − 35)"),
        row(StiffnessDenominator, "(θ − 1) × Ml + Ms", "(1.5 − 1) × 100000000 + 250000000"),
        row(PlateThickness.formula, "max(tf, tw)", "max(14, 10)"),
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.printedSymbols, c.symbols);
        EXPECT_EQ(c.printedValues, c.substituted);
    }
}

// A definition evaluates to the very bits of the same arithmetic written out
// by hand, in extended and in plain doubles.
template <class Number>
void ExpectSameBits(const TBeamState& s)
{
    const Number H = Number::Of(s.Depth), B = Number::Of(s.Width), Hs = Number::Of(s.SteelDepth),
                 Tf = Number::Of(s.FlangeThickness), Tw = Number::Of(s.WebThickness), Bs = Number::Of(s.FlangeWidth),
                 Hw = Number::Of(s.WebHeight);
    // Extended results are compared by their raw parts, because rounding to double first could
    // hide a difference in the lowest bits.
    const auto same = [](Number a, Number b) {
        if constexpr (std::is_same_v<Number, Ext>) {
            EXPECT_EQ(a.Bits().significand, b.Bits().significand);
            EXPECT_EQ(a.Bits().sign_exponent, b.Bits().sign_exponent);
        } else {
            EXPECT_EQ(a.ToDouble(), b.ToDouble());
        }
    };
    // The brackets fix the order of the operations. Floating-point products round at each step, so
    // regrouping them may change the last bits.
    same(ConcreteInertia.Evaluate<Number>(s), (((B * H) * H) * H) / 12);
    same(SteelInertia.Evaluate<Number>(s),
         ((((Tw * Hw) * Hw) * Hw) / 12) + (((((2 * Bs) * Tf) * (Hs + Tf)) * (Hs + Tf)) / 4));
    same(PlateThickness.Evaluate<Number>(s), Tf < Tw ? Tw : Tf);
    same(WebRatio.Evaluate<Number>(s), (((0.25_ext * H) - Number::Of(s.TensionFlangeCover)) - Tf) / (Hs - (2 * Tf)));
}

TEST(Formula, EvaluatesInTheOrderWritten)
{
    TBeamState s = Section();
    // 613.7 and 371.3 have no exact binary form, so products round and a changed order can show;
    // whole numbers such as 600 could hide it.
    s.Depth = 613.7;
    s.WebHeight = 371.3;
    ExpectSameBits<Ext>(s);
    ExpectSameBits<PlainDouble>(s);
    // The web thicker than the flanges.
    s.WebThickness = 16;
    ExpectSameBits<Ext>(s);
    EXPECT_EQ(PlateThickness.Evaluate<Ext>(s).ToDouble(), 16.0);
}

TEST(Formula, PlainDoublesFollowIeeeRules)
{
    TBeamState s = Section();
    s.NeutralAxisDepth = 200;
    // This depth equals the 35 that edge prints as, which makes h − edge zero; the division must
    // then give infinity, not an error.
    s.Depth = 35;
    EXPECT_TRUE(std::isinf(InDoubles(RelativeDepth.formula, s)));
}

}  // namespace
}  // namespace srcbeam::formula
