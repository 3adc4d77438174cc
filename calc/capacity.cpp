#include "calc/capacity.h"

#include <algorithm>

#include "calc/errors.h"
#include "calc/extended.h"
#include "calc/materials.h"
#include "calc/numeric_field.h"

namespace srcbeam {
namespace {

double ReadInput(const CapacitySource& source, CapacityInput input)
{
    return Store(ReadNumericField(source.Text(input)));
}

// (((3.14 × count) × diameter) × diameter) / 4
double BarArea(double count, double diameter)
{
    const Ext d = Ext::Of(diameter);
    return Store(((CircleRatio * Ext::Of(count)) * d) * d / 4);
}

}  // namespace

void CalculateCapacity(TBeamState& s, const CapacitySource& source, CapacitySink& sink)
{
    s.Depth = ReadInput(source, CapacityInput::Depth);
    s.Width = ReadInput(source, CapacityInput::Width);
    s.TopBarCount = ReadInput(source, CapacityInput::TopBarCount);
    s.TopBarDiameter = ReadInput(source, CapacityInput::TopBarDiameter);
    s.TopBarArea = BarArea(s.TopBarCount, s.TopBarDiameter);
    s.BottomBarCount = ReadInput(source, CapacityInput::BottomBarCount);
    s.BottomBarDiameter = ReadInput(source, CapacityInput::BottomBarDiameter);
    s.BottomBarArea = BarArea(s.BottomBarCount, s.BottomBarDiameter);
    s.SteelDepth = ReadInput(source, CapacityInput::SteelDepth);
    s.FlangeWidth = ReadInput(source, CapacityInput::FlangeWidth);
    s.FlangeThickness = ReadInput(source, CapacityInput::FlangeThickness);
    s.WebThickness = ReadInput(source, CapacityInput::WebThickness);
    s.TensionFlangeCover = ReadInput(source, CapacityInput::TensionFlangeCover);
    s.CompressionFlangeCover = ReadInput(source, CapacityInput::CompressionFlangeCover);
    s.ConcreteGradeIndex = source.ConcreteGradePosition();
    s.SteelGrade = source.SteelGradeText();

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
        sink.ShowBendingCapacity(NeutralAxisMessage);
        return;
    }

    s.NeutralAxisDepth = Store(((((As - As_top) * fy) + ((fa * tw) * h)) + (((As_top + Aaf) - (as_top * tw)) * fc)) /
                               (((b - (1.25L * tw)) * fc) + ((2.5L * fa) * tw)));
    const Ext x = Ext::Of(s.NeutralAxisDepth);

    // Moment capacity, built up term by term; each partial sum is stored.
    s.MomentCapacity = Store((fa * Aaf) * ((h - x) - as));
    s.MomentCapacity = Store((((fa * tw) * (((h - as) - x) * ((h - as) - x))) / 2) + Ext::Of(s.MomentCapacity));
    s.MomentCapacity = Store((((fa * Aaf) * (x - as_top)) + Ext::Of(s.MomentCapacity)) +
                             (((fa * tw) * ((x - as_top) * (x - as_top))) / 2));
    s.MomentCapacity = Store(((((fy * As) * ((h - x) - RebarEdgeDistance)) + Ext::Of(s.MomentCapacity)) +
                              ((fy * As_top) * (x - RebarEdgeDistance))) +
                             ((((fc * b) * x) * x) / 2));
    sink.ShowBendingCapacity(FormatResultField((Ext::Of(s.MomentCapacity) / 1000000).Value()));

    s.ShearCapacity = Store((((0.08L * fc) * b) * (h - as)) + (((0.58L * fa) * tw) * (hs - (2 * tf))));
    sink.ShowShearCapacity(FormatResultField((Ext::Of(s.ShearCapacity) / 1000).Value()));
}

}  // namespace srcbeam
