#pragma once
// A parametric study: the full calculation, capacity and then serviceability
// when a load is given, at every value of one input, each on a fresh beam
// state exactly as the windows would run it.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "calc/beam_run.h"
#include "calc/cover_placement.h"
#include "calc/design_checks.h"
#include "calc/input_texts.h"
#include "study/sweep.h"

namespace srcbeam::study {

struct StudyPoint {
    SweepValue value;
    BeamOutcome outcome;
    CheckReport checks;
    // False for a section that cannot exist (SectionMisfit): the results are
    // computed as always, the checks are not applicable and say why.
    bool fits = true;
};

// Written in place of a verdict for a section that cannot exist.
inline constexpr std::string_view NotApplicable = "不适用";

// Why a curve has a gap at a section that cannot exist.
inline constexpr std::string_view CannotExistGap = "不适用（截面不能成立）";

// A result at one point: the number drawn, or why the curve has a gap there
// (the error, the neutral-axis message, or a section that cannot exist).
// Never a zero in place of a value.
struct Reading {
    std::optional<double> number;
    std::string gap;
};

[[nodiscard]] Reading ReadResult(const StudyPoint& point, Result result);

// The inputs of one point: the base texts with the varied input's text.
[[nodiscard]] InputTexts PointInputs(const InputTexts& base, Input input, const std::string& text);
// The same for any sweep: a section sets hs, bs, tw and tf; then as and as'
// not given are placed (PlaceCovers).
[[nodiscard]] InputTexts PointInputs(const InputTexts& base, const Sweep& sweep, const SweepValue& value);

[[nodiscard]] StudyPoint RunPoint(const InputTexts& base, const CheckSettings& settings, const Sweep& sweep,
                                  const SweepValue& value);

// The check of a result, if it has one: the stiffness has none.
[[nodiscard]] std::optional<Check> CheckOf(Result result) noexcept;

// The design action or limit a result is checked against at a point, when
// there is a check for it (the deflection limit follows the span).
[[nodiscard]] std::optional<double> CheckValue(const StudyPoint& point, Result result);

// Runs in slices, so that a window can show progress and stop between them.
class Study {
public:
    Study(InputTexts base, CheckSettings settings, Sweep sweep);

    // Runs up to `count` more points; returns how many ran.
    std::size_t RunNext(std::size_t count);
    void RunAll() { RunNext(sweep_.values.size()); }

    [[nodiscard]] bool Finished() const noexcept { return points_.size() == sweep_.values.size(); }
    [[nodiscard]] const InputTexts& Base() const noexcept { return base_; }
    [[nodiscard]] const CheckSettings& Settings() const noexcept { return settings_; }
    [[nodiscard]] const Sweep& Values() const noexcept { return sweep_; }
    [[nodiscard]] const std::vector<StudyPoint>& Points() const noexcept { return points_; }
    // The results that get a curve: the capacities always, the serviceability
    // results when a load is given (or is the varied input).
    [[nodiscard]] const std::vector<Result>& Results() const noexcept { return results_; }
    // Whether any check applies, so that the points have a verdict.
    [[nodiscard]] bool HasChecks() const noexcept { return hasChecks_; }
    // The covers placed at every point because the base does not give them.
    [[nodiscard]] const CoverPlacement& Covers() const noexcept { return covers_; }
    // The first point, in the order run, whose every check is satisfied:
    // for sections, ordered by mass, the lightest that passes.
    [[nodiscard]] std::optional<std::size_t> FirstSatisfied() const noexcept { return firstSatisfied_; }

private:
    InputTexts base_;
    CheckSettings settings_;
    Sweep sweep_;
    bool hasChecks_ = false;
    CoverPlacement covers_;
    std::optional<std::size_t> firstSatisfied_;
    std::vector<Result> results_;
    std::vector<StudyPoint> points_;
};

// The check that governs the first value passing every check: the one used
// most fully there (the largest ratio), which is the one that held the
// study back. None when no value passes.
[[nodiscard]] std::optional<Check> GoverningCheck(const Study& study);

// "h = 575 mm": the varied input at the first value passing every check; the
// designation for a section. Empty when no value passes.
[[nodiscard]] std::string PassingValueText(const Study& study);

// What the status line adds after the passing value: the covers placed
// because the base does not give them, and how many points are sections that
// cannot exist ("；as、as′ 未给出，取 (h − hs)/2；2 个点截面不能成立，不适用").
// Empty when there is neither.
[[nodiscard]] std::string StudyNotes(const Study& study);

}  // namespace srcbeam::study
