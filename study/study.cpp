#include "study/study.h"

#include <algorithm>
#include <limits>

#include "calc/beam_record.h"
#include "calc/capacity.h"
#include "calc/errors.h"
#include "calc/numeric_field.h"
#include "sections/designation.h"
#include "sections/section_inputs.h"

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

namespace {

// A field's number as the calculation reads it; none when it is not one.
std::optional<Ext> FieldNumber(const InputTexts& inputs, Input input)
{
    try {
        return ReadNumericField(inputs.Text(input));
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

bool Given(const InputTexts& inputs, Input input)
{
    return inputs.Has(input) && !inputs.Given(input)->empty();
}

// Why a section cannot be placed in the concrete; empty when it fits. A
// depth or width that is no number is left for the calculation to report.
std::string Misfit(const InputTexts& base, const sections::SteelSection& section)
{
    const auto depth = FieldNumber(base, Input::Depth);
    const auto width = FieldNumber(base, Input::Width);
    if (depth && Ext::Of(section.Dim(sections::Dimension::Height)) >= *depth) {
        return std::string(NotApplicable) + "（hs ≥ h）";
    }
    if (width && Ext::Of(section.Dim(sections::Dimension::Width)) >= *width) {
        return std::string(NotApplicable) + "（bs ≥ b）";
    }
    return {};
}

}  // namespace

InputTexts PointInputs(const InputTexts& base, const Sweep& sweep, const SweepValue& value)
{
    if (!sweep.sections) {
        return PointInputs(base, sweep.input, value.text);
    }
    InputTexts inputs = base;
    const sections::SteelSection& section = sections::FindSection(value.text);
    sections::SetSectionInputs(inputs, section);
    if (const auto depth = FieldNumber(base, Input::Depth)) {
        const Ext cover = (*depth - Ext::Of(section.Dim(sections::Dimension::Height))) / Ext(2);
        for (const Input input : {Input::TensionFlangeCover, Input::CompressionFlangeCover}) {
            if (!Given(base, input)) {
                inputs.Set(input, ShortestText(cover.ToDouble()));
            }
        }
    }
    return inputs;
}

StudyPoint RunPoint(const InputTexts& base, const CheckSettings& settings, const Sweep& sweep, const SweepValue& value)
{
    const InputTexts inputs = PointInputs(base, sweep, value);
    StudyPoint point{value, {}, {}};
    if (sweep.sections) {
        if (std::string misfit = Misfit(base, sections::FindSection(value.text)); !misfit.empty()) {
            // The checks still get a line each, without a value, so that
            // every row has the same columns.
            point.fits = false;
            point.outcome.error = std::move(misfit);
            point.checks = EvaluateChecks(settings, {point.outcome, inputs.HasLoad(), 0.0});
            return point;
        }
    }
    BeamCase beam;
    beam.inputs = inputs;
    const BeamRecord record = RunValidatedCase(std::move(beam), settings, RecordDetail::Outcome);
    point.outcome = record.Outcome();
    point.checks = record.checks;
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
    // A section that does not fit the concrete is not a beam: no action or
    // limit belongs to it (its span was never stored, so a limit by span
    // would read as zero).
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

}  // namespace srcbeam::study
