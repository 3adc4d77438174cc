#include "calc/serviceability.h"

#include "calc/calculation_steps.h"
#include "calc/errors.h"
#include "calc/extended_decimal.h"
#include "calc/materials.h"
#include "calc/numeric_field.h"
#include "calc/plain_double.h"

namespace srcbeam {
namespace {

// Each result text is made from the value as stored.
void PublishStored(ResultSink& results, Result result, double stored)
{
    results.Publish(result, FormatResultField(stored), stored);
}

// The typed value times its unit factor (kN·m or m to N·mm or mm).
template <class Number>
auto Times(Number unit_factor)
{
    return [unit_factor](Number value) { return value * unit_factor; };
}

template <class Number, bool Observed>
void RunServiceability(TBeamState& s, const InputSource& inputs, ResultSink& results, CalculationObserver* observer)
{
    CalculationSteps<Number, Observed> step(s, inputs, observer, Calculation::Serviceability);
    step.Run([&] {
        // Products and sums below run from left to right; the brackets spell
        // out that order. Every step reads what the steps before it stored.
        step.ReadNumber(&TBeamState::ShortTermMoment, Input::ShortTermMoment, Times(Number(1000000)));
        step.ReadNumber(&TBeamState::LongTermMoment, Input::LongTermMoment, Times(Number(1000000)));
        step.ReadNumber(&TBeamState::Span, Input::Span, Times(Number(1000)));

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

        step.Put(&TBeamState::CrackingMoment, [&] { return (((0.235_ext * b) * h) * h) * Number::Of(s.Ftk); });

        // Strain non-uniformity coefficient, bounded to 0.4 ... 1.0; each bound
        // compares the constant with the value already stored.
        const double psi =
            step.Put(&TBeamState::Psi, [&] { return (1 - (Number::Of(s.CrackingMoment) / Ms)) * 1.1_ext; });
        if (Number(0.4_ext) > Number::Of(s.Psi)) {
            step.Put(&TBeamState::Psi, [] { return Number(0.4_ext); });
            step.Took(Branch::PsiLowerBound, psi);
        }
        if (Number::Of(s.Psi) > Number(1)) {
            step.Put(&TBeamState::Psi, [] { return Number(1); });
            step.Took(Branch::PsiUpperBound, psi);
        }

        step.Put(&TBeamState::WebRatio, [&] { return (((0.25_ext * h) - as) - tf) / (hs - (2 * tf)); });
        const Number k = Number::Of(s.WebRatio);

        // Bottom bars, tension flange and web share, each with its lever arm.
        step.Put(&TBeamState::SteelStress, [&] {
            return Ms / (((((h - a) * As) + (((h - as) - (tf / 2)) * Aaf)) +
                          ((((hs - (2 * tf)) * k) * tw) * (((0.875_ext * h) - (0.5_ext * as)) - (0.5_ext * tf)))) *
                         0.87_ext);
        });

        // The steel section's perimeter counts with the weight 0.7.
        step.Put(&TBeamState::BarPerimeter, [&] {
            return ((CircleRatio * n) * d) + ((((2 * bs) + (2 * tf)) + ((2 * k) * (hs - (2 * tf)))) * 0.7_ext);
        });

        // At, the steel area in the tension zone, is formed afresh in both steps.
        step.Put(&TBeamState::EquivalentDiameter,
                 [&] { return (((As + Aaf) + (((hs - (2 * tf)) * k) * tw)) * 4) / Number::Of(s.BarPerimeter); });
        step.Put(&TBeamState::EffectiveRatio,
                 [&] { return ((As + Aaf) + (((hs - (2 * tf)) * k) * tw)) / ((0.5_ext * b) * h); });

        step.Put(&TBeamState::CrackWidth, [&] {
            return (((2.1_ext * Number::Of(s.Psi)) * Number::Of(s.SteelStress)) *
                    (((0.08_ext * Number::Of(s.EquivalentDiameter)) / Number::Of(s.EffectiveRatio)) + 47.5_ext)) /
                   RebarModulus;
        });
        PublishStored(results, Result::Crack, s.CrackWidth);

        step.Put(&TBeamState::CompressionRatio, [&] { return As_top / ((h - a) * b); });
        step.Put(&TBeamState::TensionRatio, [&] { return As / ((h - a) * b); });
        step.Put(&TBeamState::ConcreteInertia, [&] { return (((b * h) * h) * h) / 12; });
        step.Put(&TBeamState::WebHeight, [&] { return hs - (2 * tf); });
        const Number hw = Number::Of(s.WebHeight);
        step.Put(&TBeamState::SteelInertia,
                 [&] { return ((((tw * hw) * hw) * hw) / 12) + (((((2 * bs) * tf) * (hs + tf)) * (hs + tf)) / 4); });
        step.Put(&TBeamState::Theta,
                 [&] { return (((-0.4_ext) * Number::Of(s.CompressionRatio)) / Number::Of(s.TensionRatio)) + 2; });
        step.Took(Branch::EcByGrade, s.ConcreteGradeIndex);
        step.Set(&TBeamState::Ec, LookUpConcreteGrade(s.ConcreteGradeIndex).ec);

        const Number Ec = Number::Of(s.Ec);
        step.Put(&TBeamState::ShortTermStiffness, [&] {
            return (((((RebarStiffnessFactor * Number::Of(s.TensionRatio)) / Ec) + 0.22_ext) * Ec) *
                    Number::Of(s.ConcreteInertia)) +
                   (SteelModulus * Number::Of(s.SteelInertia));
        });
        step.Put(&TBeamState::LongTermStiffness,
                 [&] { return (Ms * Number::Of(s.ShortTermStiffness)) / (((Number::Of(s.Theta) - 1) * Ml) + Ms); });
        PublishStored(results, Result::Stiffness, s.LongTermStiffness);

        step.Put(&TBeamState::Deflection,
                 [&] { return (((0.104_ext * Ml) * L) * L) / Number::Of(s.LongTermStiffness); });
        PublishStored(results, Result::Deflection, s.Deflection);
    });
}

}  // namespace

template <class Number>
void CalculateServiceabilityIn(TBeamState& state, const InputSource& inputs, ResultSink& results,
                               CalculationObserver* observer)
{
    WithObserverOrNot(observer, [&](auto observed) {
        RunServiceability<Number, decltype(observed)::value>(state, inputs, results, observer);
    });
}

template void CalculateServiceabilityIn<Ext>(TBeamState&, const InputSource&, ResultSink&, CalculationObserver*);
template void CalculateServiceabilityIn<PlainDouble>(TBeamState&, const InputSource&, ResultSink&,
                                                     CalculationObserver*);

void CalculateServiceability(TBeamState& state, const InputSource& inputs, ResultSink& results,
                             CalculationObserver* observer)
{
    CalculateServiceabilityIn<Ext>(state, inputs, results, observer);
}

}  // namespace srcbeam
