#pragma once
// Whether a section can exist: the steel section and the two bar rows placed
// in the concrete without overlapping it or each other. Geometry only, on the
// numbers the capacity run stored, in plain double arithmetic: the rule decides
// whether the design checks apply, and changes no digit of the calculation.

#include <optional>
#include <string>
#include <vector>

#include "calc/beam_state.h"
#include "calc/recorded_run.h"

namespace srcbeam {

// The section as the capacity run stored it, in mm (counts in bars).
struct SectionGeometry {
    double h = 0.0;
    double b = 0.0;
    double hs = 0.0;
    double bs = 0.0;
    double tf = 0.0;
    double tw = 0.0;
    double as = 0.0;        // tension flange to the bottom face
    double as_prime = 0.0;  // compression flange to the top face
    double n = 0.0;         // bottom bars
    double d = 0.0;
    double n_prime = 0.0;  // top bars
    double d_prime = 0.0;
};

[[nodiscard]] SectionGeometry GeometryOf(const TBeamState& state) noexcept;

// The conditions a section must meet, in the order they are tested.
enum class FitRule {
    DepthsAddUp,            // as' + hs + as = h within DepthTolerance
    TensionCover,           // as ≥ 0
    CompressionCover,       // as' ≥ 0
    SteelWeb,               // hs > 2·tf
    FlangeNarrowerThanWeb,  // tw ≤ bs
    FlangeWiderThanBeam,    // bs ≤ b
    BottomRowPlace,         // 35 + d/2 ≤ as: the bottom row between the bottom face and the flange
    TopRowPlace,            // 35 + d'/2 ≤ as': the top row between the top face and the flange
    BottomRowSpacing,       // (b − 70)/(n − 1) > d for n > 1: bars of a row do not touch
    TopRowSpacing,          // (b − 70)/(n' − 1) > d' for n' > 1
};

// The depths may differ from h by rounding of typed values, no more.
inline constexpr double DepthTolerance = 0.5;  // mm

// One condition the section fails, with the two sides as compared:
// as' + hs + as against h, as against 0, hs against 2·tf, bs against tw or
// b, 35 + d/2 against as, the bar spacing against d.
struct SectionMisfit {
    FitRule rule;
    double left = 0.0;
    double right = 0.0;
};

// Every condition the section fails, in rule order; empty when it fits. A
// row without bars has no place or spacing to meet.
[[nodiscard]] std::vector<SectionMisfit> FindMisfits(const SectionGeometry& section);

// Whether the capacity run stored every section input, so that the beam state
// holds this run's section and not a mixture with an earlier one.
[[nodiscard]] bool StoredWholeSection(const RunRecord& capacity) noexcept;

// The first condition the section of the run fails; none when it fits or
// when the run stopped before it had stored the whole section.
[[nodiscard]] std::optional<SectionMisfit> SectionMisfitOf(const TBeamState& state, const RunRecord* capacity);

// The misfit in words, with its numbers in the current decimal separator:
// "截面尺寸矛盾：as′ + hs + as = 800 mm ≠ h = 600 mm" for the sheet, the windows
// and the page; "as' + hs + as = 800 mm differs from h = 600 mm" for the command.
[[nodiscard]] std::string MisfitChinese(const SectionMisfit& misfit);
[[nodiscard]] std::string MisfitEnglish(const SectionMisfit& misfit);

}  // namespace srcbeam
