#pragma once
// The beam state: every input, material value, intermediate quantity and
// result of both calculations. One instance lives for the whole program; the
// capacity calculation fills the section part and the serviceability
// calculation reads it. Each field is stored the moment its value is known, so
// a run that stops part-way leaves new values before the stop and old ones
// after it. Nothing ever resets it.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace srcbeam {

struct TBeamState {
    double Depth = 0.0;                   // h, mm
    double Width = 0.0;                   // b, mm
    double TopBarArea = 0.0;              // As', mm²
    double BottomBarArea = 0.0;           // As, mm²
    double SteelDepth = 0.0;              // hs, mm
    double FlangeWidth = 0.0;             // bs, mm
    double FlangeThickness = 0.0;         // tf, mm
    double WebThickness = 0.0;            // tw, mm
    double CompressionFlangeCover = 0.0;  // as', mm
    double TensionFlangeCover = 0.0;      // as, mm
    double FlangeArea = 0.0;              // Aaf, mm²
    double NeutralAxisDepth = 0.0;        // x, mm: trial, then final
    double MomentCapacity = 0.0;          // Mu, N·mm
    double Fc = 0.0;                      // N/mm²
    double Fa = 0.0;                      // N/mm²
    double PlateThickness = 0.0;          // mm, selects the band of fa
    double ShearCapacity = 0.0;           // Vu, N
    std::int32_t ConcreteGradeIndex = 0;  // list position, -1 when none is selected
    std::string SteelGrade;               // as typed or picked
    double TopBarCount = 0.0;
    double BottomBarCount = 0.0;
    double TopBarDiameter = 0.0;     // mm
    double BottomBarDiameter = 0.0;  // mm
    double Ftk = 0.0;                // N/mm²
    double ShortTermMoment = 0.0;    // Ms, N·mm
    double CrackingMoment = 0.0;     // Mc, N·mm
    double Psi = 0.0;
    double WebRatio = 0.0;            // k
    double BarPerimeter = 0.0;        // u, mm
    double EquivalentDiameter = 0.0;  // de, mm
    double SteelStress = 0.0;         // σsa, N/mm²
    double EffectiveRatio = 0.0;      // ρte
    double CrackWidth = 0.0;          // wmax, mm
    double LongTermMoment = 0.0;      // Ml, N·mm
    double Span = 0.0;                // L, mm
    double CompressionRatio = 0.0;    // ρ'
    double TensionRatio = 0.0;        // ρ
    double ConcreteInertia = 0.0;     // Ic, mm⁴
    double SteelInertia = 0.0;        // Ia, mm⁴
    double WebHeight = 0.0;           // hw, mm
    double Theta = 0.0;               // θ
    double ShortTermStiffness = 0.0;  // Bs, N·mm²
    double LongTermStiffness = 0.0;   // Bl, N·mm²
    double Ec = 0.0;                  // N/mm²
    double Deflection = 0.0;          // f, mm
};

// Field names and members in declaration order, for printing the state and
// for checking it as a whole.
using BeamStateMember = std::variant<double TBeamState::*, std::int32_t TBeamState::*, std::string TBeamState::*>;

struct BeamStateField {
    std::string_view name;
    BeamStateMember member;
};

[[nodiscard]] std::span<const BeamStateField> BeamStateFields() noexcept;

}  // namespace srcbeam
