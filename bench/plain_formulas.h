#pragma once
// The capacity and serviceability formulas in plain double arithmetic, with
// no texts, no fault checks and no observer: the floor the checked
// calculation is measured against. The formulas are the calculation's own
// definitions (calc/capacity_formulas.h, calc/serviceability_formulas.h)
// evaluated in doubles, so the floor cannot drift from the method.

struct PlainSection {
    double h, b, top_count, top_diameter, bottom_count, bottom_diameter, hs, bs, tf, tw, as, as_top;
    double fc, ftk, fa, ec;
    double ms, ml, span;
};

struct PlainResults {
    double bending, shear, crack, stiffness, deflection;
};

PlainResults PlainRun(const PlainSection& s);
