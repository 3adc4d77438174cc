#include "study/study.h"

#include <algorithm>

#include "calc/beam_record.h"
#include "calc/capacity.h"

namespace srcbeam::study {

Reading ReadResult(const StudyPoint& point, Result result)
{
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

StudyPoint RunPoint(const InputTexts& base, const CheckSettings& settings, Input input, const SweepValue& value)
{
    BeamCase beam;
    beam.inputs = PointInputs(base, input, value.text);
    const BeamRecord record = RunValidatedCase(std::move(beam), settings, RecordDetail::Outcome);
    return {value, record.Outcome(), record.checks};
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
    points_.reserve(sweep_.values.size());
}

std::size_t Study::RunNext(std::size_t count)
{
    const std::size_t end = std::min(sweep_.values.size(), points_.size() + count);
    const std::size_t start = points_.size();
    for (std::size_t i = start; i < end; ++i) {
        points_.push_back(RunPoint(base_, settings_, sweep_.input, sweep_.values[i]));
        if (!firstSatisfied_ && points_.back().checks.verdict == Verdict::Satisfied) {
            firstSatisfied_ = i;
        }
    }
    return end - start;
}

}  // namespace srcbeam::study
