#include "calc/capacity.h"

#include <algorithm>

#include "calc/errors.h"
#include "calc/extended_decimal.h"
#include "calc/materials.h"
#include "calc/numeric_field.h"

namespace srcbeam {
namespace {

// Every numeric input is stored the moment it is converted.
double ReadInput(const InputSource& inputs, Input input)
{
    return Store(Ext(ReadNumericField(inputs.Text(input))));
}

// A result text from the extended quotient of a stored value and its unit.
void PublishQuotient(ResultSink& results, Result result, Ext quotient)
{
    results.Publish(result, FormatResultField(quotient), quotient.ToDouble());
}

// (((3.14 × count) × diameter) × diameter) / 4
double BarArea(double count, double diameter)
{
    const Ext d = Ext::Of(diameter);
    return Store(((CircleRatio * Ext::Of(count)) * d) * d / 4);
}

}  // namespace

void CalculateCapacity(TBeamState& s, const InputSource& inputs, ResultSink& results)
{
    s.Depth = ReadInput(inputs, Input::Depth);
    s.Width = ReadInput(inputs, Input::Width);
    s.TopBarCount = ReadInput(inputs, Input::TopBarCount);
    s.TopBarDiameter = ReadInput(inputs, Input::TopBarDiameter);
    s.TopBarArea = BarArea(s.TopBarCount, s.TopBarDiameter);
    s.BottomBarCount = ReadInput(inputs, Input::BottomBarCount);
    s.BottomBarDiameter = ReadInput(inputs, Input::BottomBarDiameter);
    s.BottomBarArea = BarArea(s.BottomBarCount, s.BottomBarDiameter);
    s.SteelDepth = ReadInput(inputs, Input::SteelDepth);
    s.FlangeWidth = ReadInput(inputs, Input::FlangeWidth);
    s.FlangeThickness = ReadInput(inputs, Input::FlangeThickness);
    s.WebThickness = ReadInput(inputs, Input::WebThickness);
    s.TensionFlangeCover = ReadInput(inputs, Input::TensionFlangeCover);
    s.CompressionFlangeCover = ReadInput(inputs, Input::CompressionFlangeCover);
    s.ConcreteGradeIndex = inputs.ConcreteGradePosition();
    s.SteelGrade = inputs.Text(Input::SteelGrade);

    const ConcreteGrade& concrete = LookUpConcreteGrade(s.ConcreteGradeIndex);
    s.Fc = concrete.fc;
    s.Ftk = concrete.ftk;

    // The thicker plate governs the design strength of the steel section.
    s.PlateThickness = std::max(s.FlangeThickness, s.WebThickness);
    const auto strength = LookUpSteelStrength(s.SteelGrade, s.PlateThickness);
    if (!strength) {
        throw EConvertError("'" + s.SteelGrade + "' is not a valid steel grade");
    }
    s.Fa = *strength;

    const Ext h = Ext::Of(s.Depth);
    const Ext b = Ext::Of(s.Width);
    const Ext hs = Ext::Of(s.SteelDepth);
    const Ext bs = Ext::Of(s.FlangeWidth);
    const Ext tf = Ext::Of(s.FlangeThickness);
    const Ext tw = Ext::Of(s.WebThickness);
    const Ext as = Ext::Of(s.TensionFlangeCover);
    const Ext as_top = Ext::Of(s.CompressionFlangeCover);
    const Ext As = Ext::Of(s.BottomBarArea);
    const Ext As_top = Ext::Of(s.TopBarArea);
    const Ext fc = Ext::Of(s.Fc);
    const Ext fa = Ext::Of(s.Fa);
    const Ext fy = RebarStrength;

    s.FlangeArea = Store(bs * tf);
    const Ext Aaf = Ext::Of(s.FlangeArea);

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
    const Ext x = Ext::Of(s.NeutralAxisDepth);

    // Moment capacity, built up term by term; each partial sum is stored.
    s.MomentCapacity = Store((fa * Aaf) * ((h - x) - as));
    s.MomentCapacity = Store((((fa * tw) * (((h - as) - x) * ((h - as) - x))) / 2) + Ext::Of(s.MomentCapacity));
    s.MomentCapacity = Store((((fa * Aaf) * (x - as_top)) + Ext::Of(s.MomentCapacity)) +
                             (((fa * tw) * ((x - as_top) * (x - as_top))) / 2));
    s.MomentCapacity = Store(((((fy * As) * ((h - x) - RebarEdgeDistance)) + Ext::Of(s.MomentCapacity)) +
                              ((fy * As_top) * (x - RebarEdgeDistance))) +
                             ((((fc * b) * x) * x) / 2));
    PublishQuotient(results, Result::Bending, Ext::Of(s.MomentCapacity) / 1000000);

    s.ShearCapacity = Store((((0.08_ext * fc) * b) * (h - as)) + (((0.58_ext * fa) * tw) * (hs - (2 * tf))));
    PublishQuotient(results, Result::Shear, Ext::Of(s.ShearCapacity) / 1000);
}

}  // namespace srcbeam
