#include "calc/capacity.h"

#include <algorithm>

#include "calc/errors.h"
#include "calc/extended_decimal.h"
#include "calc/materials.h"
#include "calc/numeric_field.h"
#include "calc/plain_double.h"

namespace srcbeam {
namespace {

// Every numeric input is stored the moment it is converted.
template <class Number>
double ReadInput(const InputSource& inputs, Input input)
{
    return ReadingInput(input, [&] { return Store(Number(ReadNumericField(inputs.Text(input)))); });
}

// A result text from the extended quotient of a stored value and its unit.
template <class Number>
void PublishQuotient(ResultSink& results, Result result, Number quotient)
{
    results.Publish(result, FormatResultField(quotient), quotient.ToDouble());
}

// (((3.14 × count) × diameter) × diameter) / 4
template <class Number>
double BarArea(double count, double diameter)
{
    const Number d = Number::Of(diameter);
    return Store(((CircleRatio * Number::Of(count)) * d) * d / 4);
}

}  // namespace

template <class Number>
void CalculateCapacityIn(TBeamState& s, const InputSource& inputs, ResultSink& results)
{
    s.Depth = ReadInput<Number>(inputs, Input::Depth);
    s.Width = ReadInput<Number>(inputs, Input::Width);
    s.TopBarCount = ReadInput<Number>(inputs, Input::TopBarCount);
    s.TopBarDiameter = ReadInput<Number>(inputs, Input::TopBarDiameter);
    s.TopBarArea = BarArea<Number>(s.TopBarCount, s.TopBarDiameter);
    s.BottomBarCount = ReadInput<Number>(inputs, Input::BottomBarCount);
    s.BottomBarDiameter = ReadInput<Number>(inputs, Input::BottomBarDiameter);
    s.BottomBarArea = BarArea<Number>(s.BottomBarCount, s.BottomBarDiameter);
    s.SteelDepth = ReadInput<Number>(inputs, Input::SteelDepth);
    s.FlangeWidth = ReadInput<Number>(inputs, Input::FlangeWidth);
    s.FlangeThickness = ReadInput<Number>(inputs, Input::FlangeThickness);
    s.WebThickness = ReadInput<Number>(inputs, Input::WebThickness);
    s.TensionFlangeCover = ReadInput<Number>(inputs, Input::TensionFlangeCover);
    s.CompressionFlangeCover = ReadInput<Number>(inputs, Input::CompressionFlangeCover);
    s.ConcreteGradeIndex = inputs.ConcreteGradePosition();
    s.SteelGrade = inputs.Text(Input::SteelGrade);

    const ConcreteGrade& concrete = LookUpConcreteGrade(s.ConcreteGradeIndex);
    s.Fc = concrete.fc;
    s.Ftk = concrete.ftk;

    // The thicker plate governs the design strength of the steel section.
    s.PlateThickness = std::max(s.FlangeThickness, s.WebThickness);
    const auto strength = LookUpSteelStrength(s.SteelGrade, s.PlateThickness);
    if (!strength) {
        throw EConvertError("'" + s.SteelGrade + "' is not a valid steel grade", Input::SteelGrade);
    }
    s.Fa = *strength;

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

    s.FlangeArea = Store(bs * tf);
    const Number Aaf = Number::Of(s.FlangeArea);

    // Trial depth of the compression zone: bottom bars, one flange and the
    // web over the whole steel height in tension, less the top bars.
    s.NeutralAxisDepth = Store(((((fy * As) + (fa * Aaf)) + ((fa * tw) * hs)) - (fy * As_top)) / (fc * b));

    // The formulas below assume the compression zone reaches into the steel.
    if (s.NeutralAxisDepth <= s.CompressionFlangeCover) {
        results.Publish(Result::Bending, NeutralAxisMessage, std::nullopt);
        return;
    }

    s.NeutralAxisDepth = Store(((((As - As_top) * fy) + ((fa * tw) * h)) + (((As_top + Aaf) - (as_top * tw)) * fc)) /
                               (((b - (1.25_ext * tw)) * fc) + ((2.5_ext * fa) * tw)));
    const Number x = Number::Of(s.NeutralAxisDepth);

    // Moment capacity, built up term by term; each partial sum is stored.
    s.MomentCapacity = Store((fa * Aaf) * ((h - x) - as));
    s.MomentCapacity = Store((((fa * tw) * (((h - as) - x) * ((h - as) - x))) / 2) + Number::Of(s.MomentCapacity));
    s.MomentCapacity = Store((((fa * Aaf) * (x - as_top)) + Number::Of(s.MomentCapacity)) +
                             (((fa * tw) * ((x - as_top) * (x - as_top))) / 2));
    s.MomentCapacity = Store(((((fy * As) * ((h - x) - RebarEdgeDistance)) + Number::Of(s.MomentCapacity)) +
                              ((fy * As_top) * (x - RebarEdgeDistance))) +
                             ((((fc * b) * x) * x) / 2));
    PublishQuotient(results, Result::Bending, Number::Of(s.MomentCapacity) / 1000000);

    s.ShearCapacity = Store((((0.08_ext * fc) * b) * (h - as)) + (((0.58_ext * fa) * tw) * (hs - (2 * tf))));
    PublishQuotient(results, Result::Shear, Number::Of(s.ShearCapacity) / 1000);
}

template void CalculateCapacityIn<Ext>(TBeamState&, const InputSource&, ResultSink&);
template void CalculateCapacityIn<PlainDouble>(TBeamState&, const InputSource&, ResultSink&);

void CalculateCapacity(TBeamState& state, const InputSource& inputs, ResultSink& results)
{
    CalculateCapacityIn<Ext>(state, inputs, results);
}

}  // namespace srcbeam
