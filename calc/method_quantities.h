#pragma once
// The quantities and constants the method's formulas are written in: each
// field of the beam state with the symbol and unit the sheet gives it, each
// constant with its exact decimal text and, where it has one, its name.

#include "calc/beam_state.h"
#include "calc/formula.h"
#include "calc/materials.h"

namespace srcbeam::method {

using formula::Constant;
using formula::Quantity;
using formula::operator""_k;

// Inputs of the section, in mm (bar counts are plain numbers).
inline constexpr Quantity h{&TBeamState::Depth, "h", "mm"};
inline constexpr Quantity b{&TBeamState::Width, "b", "mm"};
inline constexpr Quantity n_top{&TBeamState::TopBarCount, "n'", ""};
inline constexpr Quantity d_top{&TBeamState::TopBarDiameter, "d'", "mm"};
inline constexpr Quantity n{&TBeamState::BottomBarCount, "n", ""};
inline constexpr Quantity d{&TBeamState::BottomBarDiameter, "d", "mm"};
inline constexpr Quantity hs{&TBeamState::SteelDepth, "hs", "mm"};
inline constexpr Quantity bs{&TBeamState::FlangeWidth, "bs", "mm"};
inline constexpr Quantity tf{&TBeamState::FlangeThickness, "tf", "mm"};
inline constexpr Quantity tw{&TBeamState::WebThickness, "tw", "mm"};
inline constexpr Quantity t{&TBeamState::PlateThickness, "t", "mm"};
inline constexpr Quantity as{&TBeamState::TensionFlangeCover, "as", "mm"};
inline constexpr Quantity as_top{&TBeamState::CompressionFlangeCover, "as'", "mm"};

// Material values as looked up.
inline constexpr Quantity fc{&TBeamState::Fc, "fc", "N/mm²"};
inline constexpr Quantity ftk{&TBeamState::Ftk, "ftk", "N/mm²"};
inline constexpr Quantity fa{&TBeamState::Fa, "fa", "N/mm²"};
inline constexpr Quantity Ec{&TBeamState::Ec, "Ec", "N/mm²"};

// Capacity.
inline constexpr Quantity As_top{&TBeamState::TopBarArea, "As'", "mm²"};
inline constexpr Quantity As{&TBeamState::BottomBarArea, "As", "mm²"};
inline constexpr Quantity Aaf{&TBeamState::FlangeArea, "Aaf", "mm²"};
inline constexpr Quantity x{&TBeamState::NeutralAxisDepth, "x", "mm"};
inline constexpr Quantity Mu{&TBeamState::MomentCapacity, "Mu", "N·mm"};
inline constexpr Quantity Vu{&TBeamState::ShearCapacity, "Vu", "N"};

// Serviceability.
inline constexpr Quantity Ms{&TBeamState::ShortTermMoment, "Ms", "N·mm"};
inline constexpr Quantity Ml{&TBeamState::LongTermMoment, "Ml", "N·mm"};
inline constexpr Quantity l0{&TBeamState::Span, "l0", "mm"};
inline constexpr Quantity Mc{&TBeamState::CrackingMoment, "Mc", "N·mm"};
inline constexpr Quantity psi{&TBeamState::Psi, "ψ", ""};
inline constexpr Quantity k{&TBeamState::WebRatio, "k", ""};
inline constexpr Quantity sigma_sa{&TBeamState::SteelStress, "σsa", "N/mm²"};
inline constexpr Quantity u{&TBeamState::BarPerimeter, "u", "mm"};
inline constexpr Quantity de{&TBeamState::EquivalentDiameter, "de", "mm"};
inline constexpr Quantity rho_te{&TBeamState::EffectiveRatio, "ρte", ""};
inline constexpr Quantity wmax{&TBeamState::CrackWidth, "wmax", "mm"};
inline constexpr Quantity rho_top{&TBeamState::CompressionRatio, "ρ'", ""};
inline constexpr Quantity rho{&TBeamState::TensionRatio, "ρ", ""};
inline constexpr Quantity Ic{&TBeamState::ConcreteInertia, "Ic", "mm⁴"};
inline constexpr Quantity hw{&TBeamState::WebHeight, "hw", "mm"};
inline constexpr Quantity Ia{&TBeamState::SteelInertia, "Ia", "mm⁴"};
inline constexpr Quantity theta{&TBeamState::Theta, "θ", ""};
inline constexpr Quantity Bs{&TBeamState::ShortTermStiffness, "Bs", "N·mm²"};
inline constexpr Quantity Bl{&TBeamState::LongTermStiffness, "Bl", "N·mm²"};
inline constexpr Quantity f{&TBeamState::Deflection, "f", "mm"};

// Constants with a name or a meaning of their own; the texts are checked
// against the material values below.
inline constexpr Constant pi = 3.14_k;                               // the value taken for π
inline constexpr Constant fy = (310_k).Called("fy");                 // bars of both rows, N/mm²
inline constexpr Constant edge = 35_k;                               // bar centre to concrete face, mm
inline constexpr Constant Es = (200000_k).Called("Es");              // bars, N/mm²
inline constexpr Constant Ea = (206000_k).Called("Ea");              // steel section, N/mm²
inline constexpr Constant kr = (750000_k).Called("kr");              // bar stiffness factor, N/mm²
inline constexpr Constant cover_c = (25_k).Called("c");              // concrete cover of the tension bars, mm
inline constexpr Constant crack_cover = (47.5_k).Called("1.9 × c");  // in the crack width, mm
inline constexpr Constant psi_lowest = 0.4_k;
inline constexpr Constant psi_highest = 1.0_k;
inline constexpr Constant mega = (1000000_k).Called("10⁶");  // kN·m to N·mm
inline constexpr Constant kilo = (1000_k).Called("10³");     // m to mm

static_assert(pi.value == CircleRatio && fy.value == RebarStrength && edge.value == RebarEdgeDistance &&
                  Es.value == RebarModulus && Ea.value == SteelModulus && kr.value == RebarStiffnessFactor,
              "the formulas' constants are the material values");
static_assert(psi_highest.value == Ext(1) && mega.value == Ext(1000000) && kilo.value == Ext(1000),
              "whole constants are exact");

}  // namespace srcbeam::method
