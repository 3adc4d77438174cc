/*
 * Turns a beam's input numbers into areas of its cross-section, and those into masses and a
 * material cost per metre of length. AreasOf fills a MaterialAreas in mm²; the methods of that
 * struct do the unit conversions when a mass or the cost is asked for. ReadPrice stands apart and
 * supplies the typed prices that Cost multiplies by. Nothing is kept between calls.
 */
#include "study/material_cost.h"

#include <cmath>
#include <numbers>

#include "calc/errors.h"
#include "calc/numeric_field.h"

namespace srcbeam::study {
namespace {

constexpr double SquareMillimetresPerSquareMetre = 1e6;
constexpr double KilogramsPerTonne = 1000.0;
constexpr double SquareMillimetresPerSquareCentimetre = 100.0;

double Number(const std::array<double, InputCount>& numbers, Input input)
{
    return numbers[Index(input)];
}

// The area of one row of bars: its count times π·d²/4, π to double precision
// (the calculation's own 3.14 is for its results, not for material bought).
double RowArea(double count, double diameter)
{
    return count * (std::numbers::pi * diameter * diameter / 4.0);
}

}  // namespace

std::optional<double> ReadPrice(std::string_view text)
{
    try {
        const double price = ReadNumericField(text).ToDouble();
        // Tested after the conversion, since a readable number can still be too large for a
        // double. Zero passes, which leaves that material out of the cost.
        if (std::isfinite(price) && price >= 0.0) {
            return price;
        }
    } catch (const EConvertError&) {
    }
    return std::nullopt;
}

double MaterialAreas::SteelMass() const noexcept
{
    // For 6000 mm²: 6000 / 10⁶ × 7850 = 47.1 kg per metre.
    return steel / SquareMillimetresPerSquareMetre * SteelDensity;
}

double MaterialAreas::BarMass() const noexcept
{
    return bars / SquareMillimetresPerSquareMetre * SteelDensity;
}

double MaterialAreas::Cost(const Prices& prices) const noexcept
{
    const double concreteVolume = concrete / SquareMillimetresPerSquareMetre;
    // Concrete is priced by volume and the metals by the tonne, hence the division by 1000: 47.1
    // kg at 5000 元/t adds 235.5 元.
    return concreteVolume * prices.concrete + SteelMass() / KilogramsPerTonne * prices.steel +
           BarMass() / KilogramsPerTonne * prices.rebar;
}

MaterialAreas AreasOf(const std::array<double, InputCount>& numbers, const sections::SteelSection* standard) noexcept
{
    MaterialAreas areas;
    if (standard != nullptr) {
        areas.steel = standard->area * SquareMillimetresPerSquareCentimetre;
    } else {
        const double hs = Number(numbers, Input::SteelDepth);
        const double tf = Number(numbers, Input::FlangeThickness);
        // Two flanges and the web between them: bs = 200, tf = 12, hs = 400, tw = 8 give 4800 +
        // 376 × 8 = 7808 mm².
        areas.steel =
            2.0 * Number(numbers, Input::FlangeWidth) * tf + (hs - 2.0 * tf) * Number(numbers, Input::WebThickness);
    }
    areas.bars = RowArea(Number(numbers, Input::TopBarCount), Number(numbers, Input::TopBarDiameter)) +
                 RowArea(Number(numbers, Input::BottomBarCount), Number(numbers, Input::BottomBarDiameter));
    // Set last, because it subtracts the two areas above.
    areas.concrete = Number(numbers, Input::Depth) * Number(numbers, Input::Width) - areas.steel - areas.bars;
    return areas;
}

}  // namespace srcbeam::study
