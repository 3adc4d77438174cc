#pragma once
// Built-in material values, in N and mm.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace srcbeam {

struct ConcreteGrade {
    std::string_view name;
    double fc;   // design compressive strength
    double ftk;  // characteristic tensile strength
    double ec;   // modulus of elasticity
};

// By position in the concrete grade list of the main window.
inline constexpr std::array<ConcreteGrade, 4> ConcreteGrades{{
    {"C20", 10.0, 1.5, 25500.0},
    {"C25", 12.5, 1.75, 28000.0},
    {"C30", 15.0, 2.0, 30000.0},
    {"C35", 17.5, 2.25, 31500.0},
}};

// Any position other than 0 to 3, -1 (nothing selected) included, takes the
// C20 values.
[[nodiscard]] const ConcreteGrade& LookUpConcreteGrade(std::int32_t position) noexcept;

// fa of the steel section by exact, case-sensitive grade text and plate
// thickness; no value for a text other than "Q235" and "Q345".
[[nodiscard]] std::optional<double> LookUpSteelStrength(std::string_view grade, double thickness) noexcept;

inline constexpr std::array<std::string_view, 2> SteelGrades{"Q235", "Q345"};

inline constexpr long double RebarStrength = 310.0L;            // bars of both rows, N/mm²
inline constexpr long double RebarEdgeDistance = 35.0L;         // bar centre to concrete face, mm
inline constexpr long double CircleRatio = 3.14L;               // the value taken for π
inline constexpr long double RebarModulus = 200000.0L;          // N/mm²
inline constexpr long double SteelModulus = 206000.0L;          // N/mm²
inline constexpr long double RebarStiffnessFactor = 750000.0L;  // N/mm²

}  // namespace srcbeam
