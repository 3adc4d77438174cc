#include "calc/serviceability.h"

#include "calc/errors.h"
#include "calc/extended_decimal.h"
#include "calc/materials.h"
#include "calc/numeric_field.h"
#include "calc/plain_double.h"

namespace srcbeam {
namespace {

// The typed value times its unit factor (kN·m or m to N·mm or mm).
template <class Number>
double ReadInput(const InputSource& inputs, Input input, Number unit_factor)
{
    return ReadingInput(input, [&] { return Store(Number(ReadNumericField(inputs.Text(input))) * unit_factor); });
}

// Each result text is made from the value as stored.
void PublishStored(ResultSink& results, Result result, double stored)
{
    results.Publish(result, FormatResultField(stored), stored);
}

}  // namespace

template <class Number>
void CalculateServiceabilityIn(TBeamState& s, const InputSource& inputs, ResultSink& results)
{
    // Products and sums below run from left to right; the brackets spell out
    // that order. Every step reads what the steps before it stored.
    s.ShortTermMoment = ReadInput<Number>(inputs, Input::ShortTermMoment, 1000000);
    s.LongTermMoment = ReadInput<Number>(inputs, Input::LongTermMoment, 1000000);
    s.Span = ReadInput<Number>(inputs, Input::Span, 1000);

    const Number h = Number::Of(s.Depth);
    const Number b = Number::Of(s.Width);
    const Number hs = Number::Of(s.SteelDepth);
    const Number bs = Number::Of(s.FlangeWidth);
    const Number tf = Number::Of(s.FlangeThickness);
    const Number tw = Number::Of(s.WebThickness);
    const Number as = Number::Of(s.TensionFlangeCover);
    const Number As = Number::Of(s.BottomBarArea);
    const Number As_top = Number::Of(s.TopBarArea);
    const Number Aaf = Number::Of(s.FlangeArea);
    const Number n = Number::Of(s.BottomBarCount);
    const Number d = Number::Of(s.BottomBarDiameter);
    const Number Ms = Number::Of(s.ShortTermMoment);
    const Number Ml = Number::Of(s.LongTermMoment);
    const Number L = Number::Of(s.Span);
    const Number a = RebarEdgeDistance;

    s.CrackingMoment = Store((((0.235_ext * b) * h) * h) * Number::Of(s.Ftk));

    // Strain non-uniformity coefficient, bounded to 0.4 ... 1.0; each bound
    // compares the constant with the value already stored.
    s.Psi = Store((1 - (Number::Of(s.CrackingMoment) / Ms)) * 1.1_ext);
    if (Number(0.4_ext) > Number::Of(s.Psi)) {
        s.Psi = Store(Number(0.4_ext));
    }
    if (Number::Of(s.Psi) > Number(1)) {
        s.Psi = Store(Number(1));
    }

    s.WebRatio = Store((((0.25_ext * h) - as) - tf) / (hs - (2 * tf)));
    const Number k = Number::Of(s.WebRatio);

    // Bottom bars, tension flange and web share, each with its lever arm.
    s.SteelStress =
        Store(Ms / (((((h - a) * As) + (((h - as) - (tf / 2)) * Aaf)) +
                     ((((hs - (2 * tf)) * k) * tw) * (((0.875_ext * h) - (0.5_ext * as)) - (0.5_ext * tf)))) *
                    0.87_ext));

    // The steel section's perimeter counts with the weight 0.7.
    s.BarPerimeter = Store(((CircleRatio * n) * d) + ((((2 * bs) + (2 * tf)) + ((2 * k) * (hs - (2 * tf)))) * 0.7_ext));

    // At, the steel area in the tension zone, is formed afresh in both steps.
    s.EquivalentDiameter = Store((((As + Aaf) + (((hs - (2 * tf)) * k) * tw)) * 4) / Number::Of(s.BarPerimeter));
    s.EffectiveRatio = Store(((As + Aaf) + (((hs - (2 * tf)) * k) * tw)) / ((0.5_ext * b) * h));

    s.CrackWidth = Store((((2.1_ext * Number::Of(s.Psi)) * Number::Of(s.SteelStress)) *
                          (((0.08_ext * Number::Of(s.EquivalentDiameter)) / Number::Of(s.EffectiveRatio)) + 47.5_ext)) /
                         RebarModulus);
    PublishStored(results, Result::Crack, s.CrackWidth);

    s.CompressionRatio = Store(As_top / ((h - a) * b));
    s.TensionRatio = Store(As / ((h - a) * b));
    s.ConcreteInertia = Store((((b * h) * h) * h) / 12);
    s.WebHeight = Store(hs - (2 * tf));
    const Number hw = Number::Of(s.WebHeight);
    s.SteelInertia = Store(((((tw * hw) * hw) * hw) / 12) + (((((2 * bs) * tf) * (hs + tf)) * (hs + tf)) / 4));
    s.Theta = Store((((-0.4_ext) * Number::Of(s.CompressionRatio)) / Number::Of(s.TensionRatio)) + 2);
    s.Ec = LookUpConcreteGrade(s.ConcreteGradeIndex).ec;

    const Number Ec = Number::Of(s.Ec);
    s.ShortTermStiffness = Store((((((RebarStiffnessFactor * Number::Of(s.TensionRatio)) / Ec) + 0.22_ext) * Ec) *
                                  Number::Of(s.ConcreteInertia)) +
                                 (SteelModulus * Number::Of(s.SteelInertia)));
    s.LongTermStiffness = Store((Ms * Number::Of(s.ShortTermStiffness)) / (((Number::Of(s.Theta) - 1) * Ml) + Ms));
    PublishStored(results, Result::Stiffness, s.LongTermStiffness);

    s.Deflection = Store((((0.104_ext * Ml) * L) * L) / Number::Of(s.LongTermStiffness));
    PublishStored(results, Result::Deflection, s.Deflection);
}

template void CalculateServiceabilityIn<Ext>(TBeamState&, const InputSource&, ResultSink&);
template void CalculateServiceabilityIn<PlainDouble>(TBeamState&, const InputSource&, ResultSink&);

void CalculateServiceability(TBeamState& state, const InputSource& inputs, ResultSink& results)
{
    CalculateServiceabilityIn<Ext>(state, inputs, results);
}

}  // namespace srcbeam
