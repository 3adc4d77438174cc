#include "study/study.h"

#include <algorithm>
#include <limits>

#include "calc/beam_record.h"
#include "calc/capacity.h"
#include "calc/cover_placement.h"
#include "calc/errors.h"
#include "calc/numeric_field.h"
#include "sections/designation.h"
#include "sections/section_inputs.h"

namespace srcbeam::study {

Reading ReadResult(const StudyPoint& point, Result result)
{
    // A section that cannot exist is computed, but a curve through it
    // would show a beam that is not there.
    if (!point.fits) {
        return {std::nullopt, std::string(CannotExistGap)};
    }
    const ResultRecord& results = point.outcome.results;
    if (const auto number = results.Number(result)) {
        return {number, {}};
    }
    const auto& bending = results.Text(Result::Bending);
    // The capacity run stops at the neutral-axis message, so the shear
    // capacity has the same gap; the serviceability run goes on.
    if (bending == NeutralAxisMessage && (result == Result::Bending || result == Result::Shear)) {
        return {std::nullopt, std::string(NeutralAxisMessage)};
    }
    return {std::nullopt, point.outcome.error.value_or(std::string())};
}

InputTexts PointInputs(const InputTexts& base, Input input, const std::string& text)
{
    InputTexts inputs = base;
    inputs.Set(input, text);
    return inputs;
}

InputTexts PointInputs(const InputTexts& base, const Sweep& sweep, const SweepValue& value)
{
    InputTexts inputs = sweep.sections ? base : PointInputs(base, sweep.input, value.text);
    if (sweep.sections) {
        sections::SetSectionInputs(inputs, sections::FindSection(value.text));
    }
    PlaceCovers(inputs);
    return inputs;
}

StudyPoint RunPoint(const InputTexts& base, const CheckSettings& settings, const Sweep& sweep, const SweepValue& value)
{
    // The point's inputs are set in the record it runs in; the runner
    // places the covers not given, as PointInputs does.
    BeamRecord record;
    record.beam.inputs = base;
    if (sweep.sections) {
        sections::SetSectionInputs(record.beam.inputs, sections::FindSection(value.text));
    } else {
        record.beam.inputs.Set(sweep.input, value.text);
    }
    RunValidatedCaseInPlace(record, settings, RecordDetail::Outcome, CheckDetail::Evaluated);
    StudyPoint point{value, record.Outcome(), std::move(record.checks)};
    point.fits = !point.checks.misfit;
    return point;
}

std::optional<Check> CheckOf(Result result) noexcept
{
    switch (result) {
        case Result::Bending:
            return Check::Bending;
        case Result::Shear:
            return Check::Shear;
        case Result::Crack:
            return Check::Crack;
        case Result::Deflection:
            return Check::Deflection;
        case Result::Stiffness:
            break;
    }
    return std::nullopt;
}

std::optional<double> CheckValue(const StudyPoint& point, Result result)
{
    // A section that cannot exist is not a beam: no action or limit belongs
    // to it.
    if (!point.fits) {
        return std::nullopt;
    }
    const std::optional<Check> check = CheckOf(result);
    for (const CheckLine& line : point.checks.lines) {
        if (line.check == check) {
            // The capacities are checked against a given action, the
            // serviceability results against a limit.
            const bool capacity = line.check == Check::Bending || line.check == Check::Shear;
            return capacity ? line.demand : line.capacity;
        }
    }
    return std::nullopt;
}

Study::Study(InputTexts base, CheckSettings settings, Sweep sweep)
    : base_(std::move(base)), settings_(settings), sweep_(std::move(sweep))
{
    const bool serviceability = PointInputs(base_, sweep_.input, {}).HasLoad();
    for (const ResultInfo& info : ResultTable) {
        if (info.window == Window::Main || serviceability) {
            results_.push_back(info.result);
        }
    }
    hasChecks_ = settings_.design_moment || settings_.design_shear || serviceability;
    // Whether a cover is placed depends on which texts are given, the same
    // at every point: the value of a sweep over a cover is given.
    InputTexts probe = base_;
    if (!sweep_.sections) {
        probe.Set(sweep_.input, "0");
    }
    covers_ = CoversNotGiven(probe);
    points_.reserve(sweep_.values.size());
}

std::size_t Study::RunNext(std::size_t count)
{
    const std::size_t end = std::min(sweep_.values.size(), points_.size() + count);
    const std::size_t start = points_.size();
    for (std::size_t i = start; i < end; ++i) {
        points_.push_back(RunPoint(base_, settings_, sweep_, sweep_.values[i]));
        if (!firstSatisfied_ && points_.back().checks.verdict == Verdict::Satisfied) {
            firstSatisfied_ = i;
        }
    }
    return end - start;
}

std::optional<Check> GoverningCheck(const Study& study)
{
    const auto first = study.FirstSatisfied();
    if (!first) {
        return std::nullopt;
    }
    std::optional<Check> governing;
    double largest = -std::numeric_limits<double>::infinity();
    for (const CheckLine& line : study.Points()[*first].checks.lines) {
        if (line.ratio && *line.ratio > largest) {
            largest = *line.ratio;
            governing = line.check;
        }
    }
    return governing;
}

std::string PassingValueText(const Study& study)
{
    const auto first = study.FirstSatisfied();
    if (!first) {
        return {};
    }
    const std::string& value = study.Points()[*first].value.text;
    if (study.Values().sections) {
        return value;
    }
    const InputInfo& varied = Describe(study.Values().input);
    std::string text;
    if (!varied.symbol.empty()) {
        text = std::string(varied.symbol) + " = ";
    }
    text += value;
    if (!varied.unit.empty()) {
        text += " " + std::string(varied.unit);
    }
    return text;
}

std::string StudyNotes(const Study& study)
{
    std::string notes;
    const CoverPlacement& covers = study.Covers();
    if (covers.tension && covers.compression) {
        notes += "；as、as′ 未给出，取 (h − hs)/2";
    } else if (covers.tension) {
        notes += "；as 未给出，取 h − hs − as′";
    } else if (covers.compression) {
        notes += "；as′ 未给出，取 h − hs − as";
    }
    const auto unfit = std::count_if(study.Points().begin(), study.Points().end(),
                                     [](const StudyPoint& point) { return !point.fits; });
    if (unfit > 0) {
        notes += "；" + std::to_string(unfit) + " 个点截面不能成立，不适用";
    }
    return notes;
}

}  // namespace srcbeam::study
