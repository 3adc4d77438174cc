/*
 * Fills a fresh state from the section's inputs, then runs the shared formula definitions over it
 * one at a time in doubles. Each result goes back into the state, where later formulas pick it up,
 * so the order of the calls is part of the calculation. Capacity comes first and may be skipped;
 * the serviceability chain runs either way.
 */
#include "bench/plain_formulas.h"

#include "calc/beam_state.h"
#include "calc/capacity_formulas.h"
#include "calc/formula.h"
#include "calc/serviceability_formulas.h"

namespace {

using srcbeam::TBeamState;
using srcbeam::formula::IeeeDouble;

// The calculation's own formulas on plain doubles, each value stored where
// the next formula reads it; no fault is checked.
template <class Formula>
double Put(TBeamState& s, const srcbeam::formula::Quantity& quantity, const Formula& term)
{
    // The assignment yields the stored value, so a caller can compare, clamp or return it without
    // reading the state again.
    return s.*quantity.field = term.template Evaluate<IeeeDouble>(s).Value();
}

template <class Formula>
double Put(TBeamState& s, const srcbeam::formula::Step<Formula>& step)
{
    return Put(s, step.target, step.formula);
}

double Factor(const srcbeam::formula::Constant& constant)
{
    return constant.value.ToDouble();
}

}  // namespace

PlainResults PlainRun(const PlainSection& in)
{
    namespace m = srcbeam::method;
    // Zeroed because bending and shear keep this value when the capacity branch is not taken.
    PlainResults r{};
    TBeamState s;
    s.Depth = in.h;
    s.Width = in.b;
    s.TopBarCount = in.top_count;
    s.TopBarDiameter = in.top_diameter;
    s.BottomBarCount = in.bottom_count;
    s.BottomBarDiameter = in.bottom_diameter;
    s.SteelDepth = in.hs;
    s.FlangeWidth = in.bs;
    s.FlangeThickness = in.tf;
    s.WebThickness = in.tw;
    s.TensionFlangeCover = in.as;
    s.CompressionFlangeCover = in.as_top;
    s.Fc = in.fc;
    s.Ftk = in.ftk;
    s.Fa = in.fa;
    s.Ec = in.ec;

    Put(s, m::TopBarArea);
    Put(s, m::BottomBarArea);
    Put(s, m::FlangeArea);
    // A trial depth equal to the cover also skips the branch, as does a NaN.
    if (Put(s, m::TrialDepth) > s.CompressionFlangeCover) {
        Put(s, m::Depth);
        // The four parts assign to one target, each replacing what the last one stored, so their
        // order matters.
        Put(s, m::Mu, m::MomentPart1);
        Put(s, m::Mu, m::MomentPart2);
        Put(s, m::Mu, m::MomentPart3);
        Put(s, m::Mu, m::MomentPart4);
        // Only the reported figure is divided; the state keeps the undivided capacity.
        r.bending = s.MomentCapacity / Factor(m::MomentResultFactor);
        r.shear = Put(s, m::ShearCapacity) / Factor(m::ShearResultFactor);
    }

    s.ShortTermMoment = in.ms * Factor(m::mega);
    s.LongTermMoment = in.ml * Factor(m::mega);
    s.Span = in.span * Factor(m::kilo);
    Put(s, m::CrackingMoment);
    const double psi = Put(s, m::Psi);
    const double lowest = Factor(m::psi_lowest);
    const double highest = Factor(m::psi_highest);
    // Overwrites the state with the limited value before the formulas below run; a NaN fails both
    // comparisons and passes through.
    s.Psi = psi < lowest ? lowest : (psi > highest ? highest : psi);
    Put(s, m::WebRatio);
    Put(s, m::SteelStress);
    Put(s, m::BarPerimeter);
    Put(s, m::EquivalentDiameter);
    Put(s, m::EffectiveRatio);
    r.crack = Put(s, m::CrackWidth);
    Put(s, m::CompressionRatio);
    Put(s, m::TensionRatio);
    Put(s, m::ConcreteInertia);
    Put(s, m::WebHeight);
    Put(s, m::SteelInertia);
    Put(s, m::Theta);
    Put(s, m::ShortTermStiffness);
    r.stiffness = Put(s, m::LongTermStiffness);
    r.deflection = Put(s, m::Deflection);
    return r;
}
