#include "bench/plain_formulas.h"

PlainResults PlainRun(const PlainSection& s)
{
    PlainResults r{};
    const double As_top = 3.14 * s.top_count * s.top_diameter * s.top_diameter / 4;
    const double As = 3.14 * s.bottom_count * s.bottom_diameter * s.bottom_diameter / 4;
    const double Aaf = s.bs * s.tf;
    double x = (310 * As + s.fa * Aaf + s.fa * s.tw * s.hs - 310 * As_top) / (s.fc * s.b);
    if (x > s.as_top) {
        x = ((As - As_top) * 310 + s.fa * s.tw * s.h + (As_top + Aaf - s.as_top * s.tw) * s.fc) /
            ((s.b - 1.25 * s.tw) * s.fc + 2.5 * s.fa * s.tw);
        double mu = s.fa * Aaf * (s.h - x - s.as);
        mu = s.fa * s.tw * (s.h - s.as - x) * (s.h - s.as - x) / 2 + mu;
        mu = s.fa * Aaf * (x - s.as_top) + mu + s.fa * s.tw * (x - s.as_top) * (x - s.as_top) / 2;
        mu = 310 * As * (s.h - x - 35) + mu + 310 * As_top * (x - 35) + s.fc * s.b * x * x / 2;
        r.bending = mu / 1000000;
        r.shear = (0.08 * s.fc * s.b * (s.h - s.as) + 0.58 * s.fa * s.tw * (s.hs - 2 * s.tf)) / 1000;
    }
    const double Ms = s.ms * 1000000;
    const double Ml = s.ml * 1000000;
    const double L = s.span * 1000;
    const double Mc = 0.235 * s.b * s.h * s.h * s.ftk;
    double psi = (1 - Mc / Ms) * 1.1;
    psi = psi < 0.4 ? 0.4 : (psi > 1.0 ? 1.0 : psi);
    const double k = (0.25 * s.h - s.as - s.tf) / (s.hs - 2 * s.tf);
    const double sigma = Ms / (((s.h - 35) * As + (s.h - s.as - s.tf / 2) * Aaf +
                                (s.hs - 2 * s.tf) * k * s.tw * (0.875 * s.h - 0.5 * s.as - 0.5 * s.tf)) *
                               0.87);
    const double u =
        3.14 * s.bottom_count * s.bottom_diameter + (2 * s.bs + 2 * s.tf + 2 * k * (s.hs - 2 * s.tf)) * 0.7;
    const double At = As + Aaf + (s.hs - 2 * s.tf) * k * s.tw;
    const double de = At * 4 / u;
    const double rho_te = At / (0.5 * s.b * s.h);
    r.crack = 2.1 * psi * sigma * (0.08 * de / rho_te + 47.5) / 200000;
    const double rho_top = As_top / ((s.h - 35) * s.b);
    const double rho = As / ((s.h - 35) * s.b);
    const double Ic = s.b * s.h * s.h * s.h / 12;
    const double hw = s.hs - 2 * s.tf;
    const double Ia = s.tw * hw * hw * hw / 12 + 2 * s.bs * s.tf * (s.hs + s.tf) * (s.hs + s.tf) / 4;
    const double theta = -0.4 * rho_top / rho + 2;
    const double Bs = (750000 * rho / s.ec + 0.22) * s.ec * Ic + 206000 * Ia;
    r.stiffness = Ms * Bs / ((theta - 1) * Ml + Ms);
    r.deflection = 0.104 * Ml * L * L / r.stiffness;
    return r;
}
