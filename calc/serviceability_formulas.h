#pragma once
// The steps of the serviceability calculation, each formula written once:
// the calculation evaluates them (serviceability.cpp) and the sheet prints
// them. Products and sums run from left to right; the brackets spell out
// that order.

#include "calc/formula.h"
#include "calc/method_quantities.h"

namespace srcbeam::method {

using formula::Name;
using formula::Step;
using formula::TimesCube;
using formula::TimesSquare;
using formula::Typed;

// The loads as typed, in kN·m and m, in N·mm and mm.
inline constexpr Step ShortTermMoment{Ms, "荷载短期效应弯矩", Typed{Ms, "Ms (kN·m)", mega}};
inline constexpr Step LongTermMoment{Ml, "荷载长期效应弯矩", Typed{Ml, "Ml (kN·m)", mega}};
inline constexpr Step Span{l0, "计算跨度", Typed{l0, "L (m)", kilo}};

inline constexpr Step CrackingMoment{Mc, "开裂弯矩", TimesSquare(0.235_k * b, h) * ftk};

// Strain non-uniformity coefficient, bounded to 0.4 ... 1.0 afterwards.
inline constexpr Step Psi{psi, "钢筋应变不均匀系数（取 0.4 ~ 1.0）", (1 - (Mc / Ms)) * 1.1_k};

inline constexpr auto WebShareReach = 0.25_k * h;
inline constexpr Step WebRatio{k, "腹板计入受拉区的比例", ((WebShareReach - as) - tf) / (hs - (2 * tf))};
// k is negative when the tension zone, 0.25 × h deep, ends before the web.
inline constexpr auto WebShareStart = as + tf;

// Bottom bars, tension flange and web share, each with its lever arm.
inline constexpr Step SteelStress{
    sigma_sa, "受拉钢材应力",
    Ms / (((((h - edge) * As) + (((h - as) - (tf / 2)) * Aaf)) +
           ((((hs - (2 * tf)) * k) * tw) * (((0.875_k * h) - (0.5_k * as)) - (0.5_k * tf)))) *
          0.87_k)};

// The steel section's perimeter counts with the weight 0.7.
inline constexpr Step BarPerimeter{u, "受拉钢材周长（型钢部分乘 0.7）",
                                   ((pi * n) * d) + ((((2 * bs) + (2 * tf)) + ((2 * k) * (hs - (2 * tf)))) * 0.7_k)};

// At, the steel area in the tension zone, is formed afresh in both steps.
inline constexpr auto At = Name("At", (As + Aaf) + (((hs - (2 * tf)) * k) * tw));
inline constexpr Step EquivalentDiameter{de, "受拉钢材等效直径", (At * 4) / u};
inline constexpr Step EffectiveRatio{rho_te, "有效受拉配筋率", At / ((0.5_k * b) * h)};

inline constexpr Step CrackWidth{wmax, "最大裂缝宽度（1.9 × c = 47.5 mm，c = 25 mm 为受拉钢筋的混凝土保护层厚度）",
                                 (((2.1_k * psi) * sigma_sa) * (((0.08_k * de) / rho_te) + crack_cover)) / Es};

inline constexpr Step CompressionRatio{rho_top, "受压钢筋配筋率", As_top / ((h - edge) * b)};
inline constexpr Step TensionRatio{rho, "受拉钢筋配筋率", As / ((h - edge) * b)};
inline constexpr Step ConcreteInertia{Ic, "混凝土截面惯性矩", TimesCube(b, h) / 12};
inline constexpr Step WebHeight{hw, "型钢腹板高度", hs - (2 * tf)};
inline constexpr Step SteelInertia{Ia, "型钢截面惯性矩",
                                   (TimesCube(tw, hw) / 12) + (TimesSquare((2 * bs) * tf, hs + tf) / 4)};
inline constexpr Step Theta{theta, "挠度增大系数", (((-0.4_k) * rho_top) / rho) + 2};

inline constexpr Step ShortTermStiffness{Bs, "短期刚度（kr = 750000 N/mm² 为钢筋刚度系数）",
                                         (((((kr * rho) / Ec) + 0.22_k) * Ec) * Ic) + (Ea * Ia)};

// The denominator of Bl, named for the remark when it is negative.
inline constexpr auto StiffnessDenominator = ((theta - 1) * Ml) + Ms;
inline constexpr Step LongTermStiffness{Bl, "长期刚度", (Ms * Bs) / StiffnessDenominator};

inline constexpr Step Deflection{f, "跨中挠度（0.104 ≈ 5/48，简支梁受均布荷载）", TimesSquare(0.104_k * Ml, l0) / Bl};

}  // namespace srcbeam::method
