#include "calc/capacity.h"

#include <algorithm>

#include "calc/errors.h"
#include "calc/extended.h"
#include "calc/materials.h"
#include "calc/numeric_field.h"

namespace srcbeam {
namespace {

// Converts each text at the moment the calculation reads it.
class TextReader final : public CapacityReader {
public:
    explicit TextReader(const CapacitySource& source) : source_(source) {}
    [[nodiscard]] long double Number(CapacityInput input) const override
    {
        return ReadNumericField(source_.Text(input));
    }
    [[nodiscard]] std::int32_t ConcreteGradePosition() const override { return source_.ConcreteGradePosition(); }
    [[nodiscard]] std::string SteelGradeText() const override { return source_.SteelGradeText(); }

private:
    const CapacitySource& source_;
};

// Formats each result as soon as it is known.
class TextResults final : public CapacityResults {
public:
    explicit TextResults(CapacitySink& sink) : sink_(sink) {}
    void NeutralAxisAboveSteel() override { sink_.ShowBendingCapacity(NeutralAxisMessage); }
    void BendingCapacity(long double value) override { sink_.ShowBendingCapacity(FormatResultField(value)); }
    void ShearCapacity(long double value) override { sink_.ShowShearCapacity(FormatResultField(value)); }

private:
    CapacitySink& sink_;
};

double ReadInput(const CapacityReader& reader, CapacityInput input)
{
    return Store(reader.Number(input));
}

// (((3.14 × count) × diameter) × diameter) / 4
double BarArea(double count, double diameter)
{
    const Ext d = Ext::Of(diameter);
    return Store(((CircleRatio * Ext::Of(count)) * d) * d / 4);
}

}  // namespace

void CalculateCapacity(TBeamState& state, const CapacitySource& source, CapacitySink& sink)
{
    TextResults results(sink);
    CalculateCapacity(state, TextReader(source), results);
}

void CalculateCapacity(TBeamState& s, const CapacityReader& reader, CapacityResults& results)
{
    s.Depth = ReadInput(reader, CapacityInput::Depth);
    s.Width = ReadInput(reader, CapacityInput::Width);
    s.TopBarCount = ReadInput(reader, CapacityInput::TopBarCount);
    s.TopBarDiameter = ReadInput(reader, CapacityInput::TopBarDiameter);
    s.TopBarArea = BarArea(s.TopBarCount, s.TopBarDiameter);
    s.BottomBarCount = ReadInput(reader, CapacityInput::BottomBarCount);
    s.BottomBarDiameter = ReadInput(reader, CapacityInput::BottomBarDiameter);
    s.BottomBarArea = BarArea(s.BottomBarCount, s.BottomBarDiameter);
    s.SteelDepth = ReadInput(reader, CapacityInput::SteelDepth);
    s.FlangeWidth = ReadInput(reader, CapacityInput::FlangeWidth);
    s.FlangeThickness = ReadInput(reader, CapacityInput::FlangeThickness);
    s.WebThickness = ReadInput(reader, CapacityInput::WebThickness);
    s.TensionFlangeCover = ReadInput(reader, CapacityInput::TensionFlangeCover);
    s.CompressionFlangeCover = ReadInput(reader, CapacityInput::CompressionFlangeCover);
    s.ConcreteGradeIndex = reader.ConcreteGradePosition();
    s.SteelGrade = reader.SteelGradeText();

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
        results.NeutralAxisAboveSteel();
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
    results.BendingCapacity((Ext::Of(s.MomentCapacity) / 1000000).Value());

    s.ShearCapacity = Store((((0.08L * fc) * b) * (h - as)) + (((0.58L * fa) * tw) * (hs - (2 * tf))));
    results.ShearCapacity((Ext::Of(s.ShearCapacity) / 1000).Value());
}

}  // namespace srcbeam
