#pragma once
// What a metre of beam costs in material: the steel section, the two bar
// rows and the concrete around them, at prices per tonne and per cubic
// metre. Formwork, stirrups, shear connectors and labour are not counted.
// Plain double arithmetic in a fixed order, so that every backend ranks the
// same candidates the same way.

#include <array>
#include <optional>
#include <string_view>

#include "calc/inputs.h"
#include "sections/steel_sections.h"

namespace srcbeam::study {

// Steel and bars alike.
inline constexpr double SteelDensity = 7850.0;  // kg/m³

// The three prices; the defaults are round figures of the right order, for
// a first comparison only.
struct Prices {
    double concrete = 600.0;  // 元/m³
    double steel = 5000.0;    // 元/t, the steel section
    double rebar = 4200.0;    // 元/t, the bars
};

// The keys that set them, in the command and the windows' settings.
inline constexpr std::string_view ConcretePriceKey = "concrete-price";
inline constexpr std::string_view SteelPriceKey = "steel-price";
inline constexpr std::string_view RebarPriceKey = "rebar-price";

// A price as typed: a finite number not below zero, read with the current
// decimal separator; none for anything else.
[[nodiscard]] std::optional<double> ReadPrice(std::string_view text);

// Areas of the cross-section, mm² (per metre of beam, 10⁻⁶ m³).
struct MaterialAreas {
    double steel = 0.0;     // the steel section
    double bars = 0.0;      // both bar rows
    double concrete = 0.0;  // b·h less the steel and the bars

    // kg per metre of beam.
    [[nodiscard]] double SteelMass() const noexcept;
    [[nodiscard]] double BarMass() const noexcept;
    [[nodiscard]] double TotalSteelMass() const noexcept { return SteelMass() + BarMass(); }
    // 元 per metre of beam.
    [[nodiscard]] double Cost(const Prices& prices) const noexcept;
};

// The areas of a beam from its inputs as numbers (in the order of
// InputTable): the section table's area for a standard section, else
// 2·bs·tf + (hs − 2·tf)·tw; π·d²/4 for each bar.
[[nodiscard]] MaterialAreas AreasOf(const std::array<double, InputCount>& numbers,
                                    const sections::SteelSection* standard) noexcept;

}  // namespace srcbeam::study
