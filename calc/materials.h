#pragma once
// Built-in material values, in N and mm.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calc/extended_decimal.h"

namespace srcbeam {

struct ConcreteGrade {
    std::string_view name;
    double fc;   // design compressive strength
    double ftk;  // characteristic tensile strength
    double ec;   // modulus of elasticity
};

// By position in the concrete grade list of the main window.
inline constexpr std::array ConcreteGrades{
    ConcreteGrade{"C20", 10.0, 1.5, 25500.0},
    ConcreteGrade{"C25", 12.5, 1.75, 28000.0},
    ConcreteGrade{"C30", 15.0, 2.0, 30000.0},
    ConcreteGrade{"C35", 17.5, 2.25, 31500.0},
};

// Any position outside the list, -1 (nothing selected) included, takes the
// values of the first row.
[[nodiscard]] const ConcreteGrade& LookUpConcreteGrade(std::int32_t position) noexcept;

// The list position a concrete text names outside the windows: a grade name
// exactly as listed, or a signed decimal integer taken as the raw position.
// Anything else has no position.
[[nodiscard]] std::optional<std::int32_t> ConcreteGradePositionOf(std::string_view text) noexcept;

// The grade a typed concrete text stands for, as the windows' grade box
// completes it while the user types: blanks around it dropped, then the first
// grade whose name begins with the text in any case ("c3" is C30). None for a
// text that is empty or that begins no name.
[[nodiscard]] std::optional<std::int32_t> CompletedConcreteGrade(std::string_view text) noexcept;

// The grade names joined by ", " ("C20, C25, C30, C35"), for messages and help.
[[nodiscard]] std::string ConcreteGradeNameList();

// fa of the steel section by exact, case-sensitive grade text and plate
// thickness; no value for a text other than "Q235" and "Q345".
[[nodiscard]] std::optional<double> LookUpSteelStrength(std::string_view grade, double thickness) noexcept;

inline constexpr std::array<std::string_view, 2> SteelGrades{"Q235", "Q345"};

// One thickness band of a grade: fa for plates up to `limit` mm, the limit
// itself included or not. The last band of a grade takes every thicker
// plate (and a thickness that is no number) and has no limit of its own.
struct SteelStrengthBand {
    double limit;
    bool limitIncluded;
    double fa;
};

// The band limits differ between the grades: 40 mm already belongs to the
// thick band of Q235, while 25 mm still belongs to the middle band of Q345.
// By position in SteelGrades.
inline constexpr std::array<std::array<SteelStrengthBand, 3>, 2> SteelStrengthBands{{
    {{{20.0, true, 215.0}, {40.0, false, 200.0}, {0.0, false, 190.0}}},
    {{{16.0, true, 315.0}, {25.0, true, 300.0}, {0.0, false, 290.0}}},
}};

inline constexpr Ext RebarStrength = 310;            // bars of both rows, N/mm²
inline constexpr Ext RebarEdgeDistance = 35;         // bar centre to concrete face, mm
inline constexpr Ext CircleRatio = 3.14_ext;         // the value taken for π
inline constexpr Ext RebarModulus = 200000;          // N/mm²
inline constexpr Ext SteelModulus = 206000;          // N/mm²
inline constexpr Ext RebarStiffnessFactor = 750000;  // N/mm²

}  // namespace srcbeam
