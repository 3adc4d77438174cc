#include "calc/serviceability.h"

#include "calc/extended_decimal.h"
#include "calc/materials.h"
#include "calc/numeric_field.h"

namespace srcbeam {
namespace {

// The typed value times its unit factor (kN·m or m to N·mm or mm).
double ReadInput(const InputSource& inputs, Input input, Ext unit_factor)
{
    return Store(Ext(ReadNumericField(inputs.Text(input))) * unit_factor);
}

// Each result text is made from the value as stored.
void PublishStored(ResultSink& results, Result result, double stored)
{
    results.Publish(result, FormatResultField(stored), stored);
}

}  // namespace

void CalculateServiceability(TBeamState& s, const InputSource& inputs, ResultSink& results)
{
    // Products and sums below run from left to right; the brackets spell out
    // that order. Every step reads what the steps before it stored.
    s.ShortTermMoment = ReadInput(inputs, Input::ShortTermMoment, 1000000);
    s.LongTermMoment = ReadInput(inputs, Input::LongTermMoment, 1000000);
    s.Span = ReadInput(inputs, Input::Span, 1000);

    const Ext h = Ext::Of(s.Depth);
    const Ext b = Ext::Of(s.Width);
    const Ext hs = Ext::Of(s.SteelDepth);
    const Ext bs = Ext::Of(s.FlangeWidth);
    const Ext tf = Ext::Of(s.FlangeThickness);
    const Ext tw = Ext::Of(s.WebThickness);
    const Ext as = Ext::Of(s.TensionFlangeCover);
    const Ext As = Ext::Of(s.BottomBarArea);
    const Ext As_top = Ext::Of(s.TopBarArea);
    const Ext Aaf = Ext::Of(s.FlangeArea);
    const Ext n = Ext::Of(s.BottomBarCount);
    const Ext d = Ext::Of(s.BottomBarDiameter);
    const Ext Ms = Ext::Of(s.ShortTermMoment);
    const Ext Ml = Ext::Of(s.LongTermMoment);
    const Ext L = Ext::Of(s.Span);
    const Ext a = RebarEdgeDistance;

    s.CrackingMoment = Store((((0.235_ext * b) * h) * h) * Ext::Of(s.Ftk));

    // Strain non-uniformity coefficient, bounded to 0.4 ... 1.0; each bound
    // compares the constant with the value already stored.
    s.Psi = Store((1 - (Ext::Of(s.CrackingMoment) / Ms)) * 1.1_ext);
    if (0.4_ext > Ext::Of(s.Psi)) {
        s.Psi = Store(0.4_ext);
    }
    if (Ext::Of(s.Psi) > Ext(1)) {
        s.Psi = Store(1);
    }

    s.WebRatio = Store((((0.25_ext * h) - as) - tf) / (hs - (2 * tf)));
    const Ext k = Ext::Of(s.WebRatio);

    // Bottom bars, tension flange and web share, each with its lever arm.
    s.SteelStress =
        Store(Ms / (((((h - a) * As) + (((h - as) - (tf / 2)) * Aaf)) +
                     ((((hs - (2 * tf)) * k) * tw) * (((0.875_ext * h) - (0.5_ext * as)) - (0.5_ext * tf)))) *
                    0.87_ext));

    // The steel section's perimeter counts with the weight 0.7.
    s.BarPerimeter = Store(((CircleRatio * n) * d) + ((((2 * bs) + (2 * tf)) + ((2 * k) * (hs - (2 * tf)))) * 0.7_ext));

    // At, the steel area in the tension zone, is formed afresh in both steps.
    s.EquivalentDiameter = Store((((As + Aaf) + (((hs - (2 * tf)) * k) * tw)) * 4) / Ext::Of(s.BarPerimeter));
    s.EffectiveRatio = Store(((As + Aaf) + (((hs - (2 * tf)) * k) * tw)) / ((0.5_ext * b) * h));

    s.CrackWidth = Store((((2.1_ext * Ext::Of(s.Psi)) * Ext::Of(s.SteelStress)) *
                          (((0.08_ext * Ext::Of(s.EquivalentDiameter)) / Ext::Of(s.EffectiveRatio)) + 47.5_ext)) /
                         RebarModulus);
    PublishStored(results, Result::Crack, s.CrackWidth);

    s.CompressionRatio = Store(As_top / ((h - a) * b));
    s.TensionRatio = Store(As / ((h - a) * b));
    s.ConcreteInertia = Store((((b * h) * h) * h) / 12);
    s.WebHeight = Store(hs - (2 * tf));
    const Ext hw = Ext::Of(s.WebHeight);
    s.SteelInertia = Store(((((tw * hw) * hw) * hw) / 12) + (((((2 * bs) * tf) * (hs + tf)) * (hs + tf)) / 4));
    s.Theta = Store((((-0.4_ext) * Ext::Of(s.CompressionRatio)) / Ext::Of(s.TensionRatio)) + 2);
    s.Ec = LookUpConcreteGrade(s.ConcreteGradeIndex).ec;

    const Ext Ec = Ext::Of(s.Ec);
    s.ShortTermStiffness = Store(
        (((((RebarStiffnessFactor * Ext::Of(s.TensionRatio)) / Ec) + 0.22_ext) * Ec) * Ext::Of(s.ConcreteInertia)) +
        (SteelModulus * Ext::Of(s.SteelInertia)));
    s.LongTermStiffness = Store((Ms * Ext::Of(s.ShortTermStiffness)) / (((Ext::Of(s.Theta) - 1) * Ml) + Ms));
    PublishStored(results, Result::Stiffness, s.LongTermStiffness);

    s.Deflection = Store((((0.104_ext * Ml) * L) * L) / Ext::Of(s.LongTermStiffness));
    PublishStored(results, Result::Deflection, s.Deflection);
}

}  // namespace srcbeam
