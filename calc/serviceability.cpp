/*
 * Turns two moments and a span, together with the section already held in the beam state, into
 * crack width, long-term stiffness and deflection. One fixed sequence of steps runs through the
 * shared state: each formula reads stored fields and stores its own result for later ones. Crack
 * width comes first, then the stiffness, and the deflection divides by that stiffness. The
 * sequence is a template over the number type and over whether an observer listens; the plain
 * entry point runs it with Ext.
 */
#include "calc/serviceability.h"

#include "calc/calculation_steps.h"
#include "calc/errors.h"
#include "calc/extended_decimal.h"
#include "calc/materials.h"
#include "calc/numeric_field.h"
#include "calc/plain_double.h"
#include "calc/serviceability_formulas.h"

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
    // The factor is captured by value because the returned lambda outlives this call's parameter.
    return [unit_factor](Number value) { return value * unit_factor; };
}

template <class Number, bool Observed>
void RunServiceability(TBeamState& s, const InputSource& inputs, ResultSink& results, CalculationObserver* observer)
{
    CalculationSteps<Number, Observed> step(s, inputs, observer, Calculation::Serviceability);
    step.Run([&] {
        // Every step reads what the steps before it stored.
        step.ReadNumber(&TBeamState::ShortTermMoment, Input::ShortTermMoment, Times(Number(method::mega.value)));
        step.ReadNumber(&TBeamState::LongTermMoment, Input::LongTermMoment, Times(Number(method::mega.value)));
        step.ReadNumber(&TBeamState::Span, Input::Span, Times(Number(method::kilo.value)));

        step.Put(method::CrackingMoment);

        // Each bound compares the constant with the value already stored.
        const double psi = step.Put(method::Psi);
        // With Mc/Ms = 0.8 the formula gives 0.2 × 1.1 = 0.22, raised here to 0.4; a cracking
        // moment above Ms gives a negative value and ends at 0.4 too. The local psi keeps the
        // unbounded value for the observer.
        if (Number(method::psi_lowest.value) > Number::Of(s.Psi)) {
            step.Put(&TBeamState::Psi, [] { return Number(method::psi_lowest.value); });
            step.Took(Branch::PsiLowerBound, psi);
        }
        // Reached when Mc/Ms is below 1/11: a ratio of 0.05 gives 1.045, cut to 1.0.
        if (Number::Of(s.Psi) > Number(method::psi_highest.value)) {
            step.Put(&TBeamState::Psi, [] { return Number(method::psi_highest.value); });
            step.Took(Branch::PsiUpperBound, psi);
        }

        // Must precede the next steps: the steel stress, the perimeter and At all read k.
        step.Put(method::WebRatio);
        step.Put(method::SteelStress);
        step.Put(method::BarPerimeter);
        step.Put(method::EquivalentDiameter);
        step.Put(method::EffectiveRatio);
        step.Put(method::CrackWidth);
        PublishStored(results, Result::Crack, s.CrackWidth);

        step.Put(method::CompressionRatio);
        step.Put(method::TensionRatio);
        step.Put(method::ConcreteInertia);
        step.Put(method::WebHeight);
        step.Put(method::SteelInertia);
        // Equal top and bottom ratios give 2 − 0.4 = 1.6; no top bars give 2.
        step.Put(method::Theta);
        step.Took(Branch::EcByGrade, s.ConcreteGradeIndex);
        // Ec has to be stored before the short-term stiffness, which divides by it.
        step.Set(&TBeamState::Ec, LookUpConcreteGrade(s.ConcreteGradeIndex).ec);

        step.Put(method::ShortTermStiffness);
        step.Put(method::LongTermStiffness);
        PublishStored(results, Result::Stiffness, s.LongTermStiffness);

        step.Put(method::Deflection);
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

// The template body is visible only in this source file, so another number type needs its own
// instantiation here to link.
template void CalculateServiceabilityIn<Ext>(TBeamState&, const InputSource&, ResultSink&, CalculationObserver*);
template void CalculateServiceabilityIn<PlainDouble>(TBeamState&, const InputSource&, ResultSink&,
                                                     CalculationObserver*);

void CalculateServiceability(TBeamState& state, const InputSource& inputs, ResultSink& results,
                             CalculationObserver* observer)
{
    CalculateServiceabilityIn<Ext>(state, inputs, results, observer);
}

}  // namespace srcbeam
