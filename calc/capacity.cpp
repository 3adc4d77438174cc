#include "calc/capacity.h"

#include <algorithm>

#include "calc/calculation_steps.h"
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
    results.Publish(result, FormatResultField(quotient), quotient.ToDouble());
}

// (((3.14 × count) × diameter) × diameter) / 4
template <class Number>
Number BarArea(double count, double diameter)
{
    const Number d = Number::Of(diameter);
    return ((CircleRatio * Number::Of(count)) * d) * d / 4;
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
        step.Put(&TBeamState::TopBarArea, [&] { return BarArea<Number>(s.TopBarCount, s.TopBarDiameter); });
        step.ReadNumber(&TBeamState::BottomBarCount, Input::BottomBarCount, AsTyped<Number>());
        step.ReadNumber(&TBeamState::BottomBarDiameter, Input::BottomBarDiameter, AsTyped<Number>());
        step.Put(&TBeamState::BottomBarArea, [&] { return BarArea<Number>(s.BottomBarCount, s.BottomBarDiameter); });
        step.ReadNumber(&TBeamState::SteelDepth, Input::SteelDepth, AsTyped<Number>());
        step.ReadNumber(&TBeamState::FlangeWidth, Input::FlangeWidth, AsTyped<Number>());
        step.ReadNumber(&TBeamState::FlangeThickness, Input::FlangeThickness, AsTyped<Number>());
        step.ReadNumber(&TBeamState::WebThickness, Input::WebThickness, AsTyped<Number>());
        step.ReadNumber(&TBeamState::TensionFlangeCover, Input::TensionFlangeCover, AsTyped<Number>());
        step.ReadNumber(&TBeamState::CompressionFlangeCover, Input::CompressionFlangeCover, AsTyped<Number>());
        s.ConcreteGradeIndex = inputs.ConcreteGradePosition();
        s.SteelGrade = step.Text(Input::SteelGrade);

        const ConcreteGrade& concrete = LookUpConcreteGrade(s.ConcreteGradeIndex);
        step.Took(Branch::ConcreteByGrade, s.ConcreteGradeIndex);
        step.Set(&TBeamState::Fc, concrete.fc);
        step.Set(&TBeamState::Ftk, concrete.ftk);

        // The thicker plate governs the design strength of the steel section.
        step.Set(&TBeamState::PlateThickness, std::max(s.FlangeThickness, s.WebThickness));
        step.At(&TBeamState::Fa);
        const auto strength = LookUpSteelStrength(s.SteelGrade, s.PlateThickness);
        if (!strength) {
            throw EConvertError("'" + s.SteelGrade + "' is not a valid steel grade", Input::SteelGrade);
        }
        step.Set(&TBeamState::Fa, *strength);

        const Number h = Number::Of(s.Depth);
        const Number b = Number::Of(s.Width);
        const Number hs = Number::Of(s.SteelDepth);
        const Number bs = Number::Of(s.FlangeWidth);
        const Number tf = Number::Of(s.FlangeThickness);
        const Number tw = Number::Of(s.WebThickness);
        const Number as = Number::Of(s.TensionFlangeCover);
        const Number as_top = Number::Of(s.CompressionFlangeCover);
        const Number As = Number::Of(s.BottomBarArea);
        const Number As_top = Number::Of(s.TopBarArea);
        const Number fc = Number::Of(s.Fc);
        const Number fa = Number::Of(s.Fa);
        const Number fy = RebarStrength;

        step.Put(&TBeamState::FlangeArea, [&] { return bs * tf; });
        const Number Aaf = Number::Of(s.FlangeArea);

        // Trial depth of the compression zone: bottom bars, one flange and the
        // web over the whole steel height in tension, less the top bars.
        const double trial = step.Put(&TBeamState::NeutralAxisDepth, [&] {
            return ((((fy * As) + (fa * Aaf)) + ((fa * tw) * hs)) - (fy * As_top)) / (fc * b);
        });

        // The formulas below assume the compression zone reaches into the steel.
        if (s.NeutralAxisDepth <= s.CompressionFlangeCover) {
            step.Took(Branch::NeutralAxisAboveSteel, trial);
            results.Publish(Result::Bending, NeutralAxisMessage, std::nullopt);
            return;
        }

        step.Took(Branch::DepthThroughWeb, trial);
        step.Put(&TBeamState::NeutralAxisDepth, [&] {
            return ((((As - As_top) * fy) + ((fa * tw) * h)) + (((As_top + Aaf) - (as_top * tw)) * fc)) /
                   (((b - (1.25_ext * tw)) * fc) + ((2.5_ext * fa) * tw));
        });
        const Number x = Number::Of(s.NeutralAxisDepth);

        // Moment capacity, built up term by term; each partial sum is stored.
        const auto Mu = [&] { return Number::Of(s.MomentCapacity); };
        step.Put(&TBeamState::MomentCapacity, [&] { return (fa * Aaf) * ((h - x) - as); });
        step.Put(&TBeamState::MomentCapacity,
                 [&] { return (((fa * tw) * (((h - as) - x) * ((h - as) - x))) / 2) + Mu(); });
        step.Put(&TBeamState::MomentCapacity, [&] {
            return (((fa * Aaf) * (x - as_top)) + Mu()) + (((fa * tw) * ((x - as_top) * (x - as_top))) / 2);
        });
        step.Put(&TBeamState::MomentCapacity, [&] {
            return ((((fy * As) * ((h - x) - RebarEdgeDistance)) + Mu()) + ((fy * As_top) * (x - RebarEdgeDistance))) +
                   ((((fc * b) * x) * x) / 2);
        });
        PublishQuotient(results, Result::Bending, Mu() / 1000000);

        step.Put(&TBeamState::ShearCapacity,
                 [&] { return (((0.08_ext * fc) * b) * (h - as)) + (((0.58_ext * fa) * tw) * (hs - (2 * tf))); });
        PublishQuotient(results, Result::Shear, Number::Of(s.ShearCapacity) / 1000);
    });
}

}  // namespace

template <class Number>
void CalculateCapacityIn(TBeamState& state, const InputSource& inputs, ResultSink& results,
                         CalculationObserver* observer)
{
    WithObserverOrNot(observer, [&](auto observed) {
        RunCapacity<Number, decltype(observed)::value>(state, inputs, results, observer);
    });
}

template void CalculateCapacityIn<Ext>(TBeamState&, const InputSource&, ResultSink&, CalculationObserver*);
template void CalculateCapacityIn<PlainDouble>(TBeamState&, const InputSource&, ResultSink&, CalculationObserver*);

void CalculateCapacity(TBeamState& state, const InputSource& inputs, ResultSink& results, CalculationObserver* observer)
{
    CalculateCapacityIn<Ext>(state, inputs, results, observer);
}

}  // namespace srcbeam
