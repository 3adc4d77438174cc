#pragma once
// The steps of the capacity calculation, each formula written once: the
// calculation evaluates them (capacity.cpp) and the sheet prints them. The
// brackets spell out the order in which each is evaluated.

#include "calc/formula.h"
#include "calc/method_quantities.h"

namespace srcbeam::method {

using formula::Squared;
using formula::Step;
using formula::TimesSquare;

// (((π × count) × diameter) × diameter) / 4
inline constexpr Step TopBarArea{As_top, "上排钢筋面积（π 取 3.14）", (((pi * n_top) * d_top) * d_top) / 4};
inline constexpr Step BottomBarArea{As, "下排钢筋面积", (((pi * n) * d) * d) / 4};

// The thicker plate governs the design strength fa of the steel section.
inline constexpr Step PlateThickness{t, "型钢板厚", formula::Max(tf, tw)};

inline constexpr Step FlangeArea{Aaf, "型钢翼缘面积", bs* tf};

// Trial depth of the compression zone: bottom bars, one flange and the web
// over the whole steel height in tension, less the top bars.
inline constexpr Step TrialDepth{x, "受压区高度（试算）",
                                 ((((fy * As) + (fa * Aaf)) + ((fa * tw) * hs)) - (fy * As_top)) / (fc * b)};

// The depth again with the web, once the trial depth reaches into the steel.
inline constexpr Step Depth{x, "受压区高度",
                            ((((As - As_top) * fy) + ((fa * tw) * h)) + (((As_top + Aaf) - (as_top * tw)) * fc)) /
                                (((b - (1.25_k * tw)) * fc) + ((2.5_k * fa) * tw))};

// ξ, shown for reference only and never stored: x over h0 = h − 35.
inline constexpr Step RelativeDepth{Quantity{nullptr, "ξ", ""}, "相对受压区高度（仅供参考，h − 35 为截面有效高度 h0）",
                                    x / (h - edge)};

// The terms of the moment capacity: the tension flange, the web below and
// above the neutral axis, the compression flange, both rows of bars and the
// concrete.
inline constexpr auto MomentTerm1 = (fa * Aaf) * ((h - x) - as);
inline constexpr auto MomentTerm2 = ((fa * tw) * Squared((h - as) - x)) / 2;
inline constexpr auto MomentTerm3 = (fa * Aaf) * (x - as_top);
inline constexpr auto MomentTerm4 = ((fa * tw) * Squared(x - as_top)) / 2;
inline constexpr auto MomentTerm5 = (fy * As) * ((h - x) - edge);
inline constexpr auto MomentTerm6 = (fy * As_top) * (x - edge);
inline constexpr auto MomentTerm7 = TimesSquare(fc * b, x) / 2;

// Mu is built up in four stores, each adding terms to the partial sum
// stored before it.
inline constexpr auto MomentPart1 = MomentTerm1;
inline constexpr auto MomentPart2 = MomentTerm2 + Mu;
inline constexpr auto MomentPart3 = (MomentTerm3 + Mu) + MomentTerm4;
inline constexpr auto MomentPart4 = ((MomentTerm5 + Mu) + MomentTerm6) + MomentTerm7;

// The sum the four stores make, as one formula to read (its own order of
// evaluation is not the calculation's).
inline constexpr Step MomentCapacity{
    Mu, "受弯承载力", MomentTerm1 + MomentTerm2 + MomentTerm3 + MomentTerm4 + MomentTerm5 + MomentTerm6 + MomentTerm7};

inline constexpr Step ShearCapacity{Vu, "受剪承载力",
                                    (((0.08_k * fc) * b) * (h - as)) + (((0.58_k * fa) * tw) * (hs - (2 * tf)))};

// The results in the windows' units: Mu in kN·m, Vu in kN.
inline constexpr Constant MomentResultFactor = mega;
inline constexpr Constant ShearResultFactor = kilo;

}  // namespace srcbeam::method
