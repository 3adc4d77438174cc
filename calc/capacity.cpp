/*
 * Works out bending and shear capacity in one pass over the beam state: inputs are read and
 * stored, strengths looked up, the compression depth tried and recomputed, and the moment summed
 * in four stores. Formulas take their operands from the state, so the order of the steps is part
 * of the calculation. A trial depth that does not pass as' ends the run early with a message as
 * the bending result.
 */
#include "calc/capacity.h"

#include <algorithm>

#include "calc/calculation_steps.h"
#include "calc/capacity_formulas.h"
#include "calc/errors.h"
#include "calc/extended_decimal.h"
#include "calc/materials.h"
#include "calc/numeric_field.h"
#include "calc/plain_double.h"

namespace srcbeam {
namespace {

// A result text from the extended quotient of a stored value and its unit.
template <class Number>
void PublishQuotient(ResultSink& results, Result result, Number quotient)
{
    // The text is formatted from the quotient in Number; the conversion to double serves only the
    // number sent along with it.
    results.Publish(result, FormatResultField(quotient), quotient.ToDouble());
}

// Every numeric input is stored the moment it is converted.
template <class Number>
auto AsTyped()
{
    return [](Number value) { return value; };
}

template <class Number, bool Observed>
void RunCapacity(TBeamState& s, const InputSource& inputs, ResultSink& results, CalculationObserver* observer)
{
    CalculationSteps<Number, Observed> step(s, inputs, observer, Calculation::Capacity);
    step.Run([&] {
        step.ReadNumber(&TBeamState::Depth, Input::Depth, AsTyped<Number>());
        step.ReadNumber(&TBeamState::Width, Input::Width, AsTyped<Number>());
        step.ReadNumber(&TBeamState::TopBarCount, Input::TopBarCount, AsTyped<Number>());
        step.ReadNumber(&TBeamState::TopBarDiameter, Input::TopBarDiameter, AsTyped<Number>());
        // Needs the count and diameter stored just above: 2 bars of 20 mm give 3.14 × 2 × 20 × 20
        // / 4 = 628 mm².
        step.Put(method::TopBarArea);
        step.ReadNumber(&TBeamState::BottomBarCount, Input::BottomBarCount, AsTyped<Number>());
        step.ReadNumber(&TBeamState::BottomBarDiameter, Input::BottomBarDiameter, AsTyped<Number>());
        step.Put(method::BottomBarArea);
        step.ReadNumber(&TBeamState::SteelDepth, Input::SteelDepth, AsTyped<Number>());
        step.ReadNumber(&TBeamState::FlangeWidth, Input::FlangeWidth, AsTyped<Number>());
        step.ReadNumber(&TBeamState::FlangeThickness, Input::FlangeThickness, AsTyped<Number>());
        step.ReadNumber(&TBeamState::WebThickness, Input::WebThickness, AsTyped<Number>());
        step.ReadNumber(&TBeamState::TensionFlangeCover, Input::TensionFlangeCover, AsTyped<Number>());
        step.ReadNumber(&TBeamState::CompressionFlangeCover, Input::CompressionFlangeCover, AsTyped<Number>());
        // Stored before the lookup uses it, so the state holds the position even when it is -1.
        s.ConcreteGradeIndex = inputs.ConcreteGradePosition();
        s.SteelGrade = step.Text(Input::SteelGrade);

        const ConcreteGrade& concrete = LookUpConcreteGrade(s.ConcreteGradeIndex);
        step.Took(Branch::ConcreteByGrade, s.ConcreteGradeIndex);
        step.Set(&TBeamState::Fc, concrete.fc);
        step.Set(&TBeamState::Ftk, concrete.ftk);

        // A flange of 16 mm with a web of 10 mm is looked up as 16 mm.
        step.Put(method::PlateThickness);
        // Marks the lookup as work on Fa; otherwise an unknown grade would be reported against
        // PlateThickness, the last step stored.
        step.At(&TBeamState::Fa);
        const auto strength = LookUpSteelStrength(s.SteelGrade, s.PlateThickness);
        if (!strength) {
            std::string message;
            // The quotes and fixed words take 29 characters, so 32 beyond the grade's length avoid
            // a second allocation.
            message.reserve(s.SteelGrade.size() + 32);
            message += '\'';
            message += s.SteelGrade;
            message += "' is not a valid steel grade";
            throw EConvertError(std::move(message), Input::SteelGrade);
        }
        step.Set(&TBeamState::Fa, *strength);

        step.Put(method::FlangeArea);
        // Kept in a local because the depth with the web overwrites the same field, and the
        // observer is told the trial value.
        const double trial = step.Put(method::TrialDepth);

        // The formulas below assume the compression zone reaches into the steel.
        if (s.NeutralAxisDepth <= s.CompressionFlangeCover) {
            // Equality ends here too: a trial depth of 40 with as' of 40 takes this branch. No
            // shear result is published, and MomentCapacity and ShearCapacity keep whatever the
            // state held before.
            step.Took(Branch::NeutralAxisAboveSteel, trial);
            results.Publish(Result::Bending, NeutralAxisMessage, std::nullopt);
            return;
        }

        step.Took(Branch::DepthThroughWeb, trial);
        // The formula does not contain x, so this is a direct solution and not a second round of
        // iteration on the trial depth.
        step.Put(method::Depth);

        // Moment capacity, built up term by term; each partial sum is stored.
        step.Put(method::Mu, method::MomentPart1);
        // Part 1 replaced the old moment without reading it; from here each part adds to the
        // stored sum, so each must run exactly once. The sum is rounded to double at every store,
        // so merging or reordering parts can change the last digits.
        step.Put(method::Mu, method::MomentPart2);
        step.Put(method::Mu, method::MomentPart3);
        step.Put(method::Mu, method::MomentPart4);
        // Published before the shear step, so an error there leaves the bending result in place.
        PublishQuotient(results, Result::Bending,
                        Number::Of(s.MomentCapacity) / Number(method::MomentResultFactor.value));

        step.Put(method::ShearCapacity);
        PublishQuotient(results, Result::Shear, Number::Of(s.ShearCapacity) / Number(method::ShearResultFactor.value));
    });
}

}  // namespace

template <class Number>
void CalculateCapacityIn(TBeamState& state, const InputSource& inputs, ResultSink& results,
                         CalculationObserver* observer)
{
    // Only the type of `observed` is used: it picks the instantiation, so the observer is tested
    // once per run and not at each step.
    WithObserverOrNot(observer, [&](auto observed) {
        RunCapacity<Number, decltype(observed)::value>(state, inputs, results, observer);
    });
}

// The template's body is visible only in this source, so another number type needs its own
// instantiation here to link.
template void CalculateCapacityIn<Ext>(TBeamState&, const InputSource&, ResultSink&, CalculationObserver*);
template void CalculateCapacityIn<PlainDouble>(TBeamState&, const InputSource&, ResultSink&, CalculationObserver*);

void CalculateCapacity(TBeamState& state, const InputSource& inputs, ResultSink& results, CalculationObserver* observer)
{
    CalculateCapacityIn<Ext>(state, inputs, results, observer);
}

}  // namespace srcbeam
