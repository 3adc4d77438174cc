/*
 * Keeps what a calculation reports while it runs and answers questions about it afterwards. Record
 * places a fresh RunRecord in the caller's slot and hands the calculation one RecordingRun, which
 * serves both as result sink and as observer. Results and the stop are always recorded; reads,
 * stores and branches only at RecordDetail::Steps. BeamRuns then combines the two records, letting
 * the serviceability run win wherever both have an answer.
 */
#include "calc/recorded_run.h"

#include <algorithm>

#include "calc/capacity.h"
#include "calc/errors.h"
#include "calc/serviceability.h"

namespace srcbeam {
namespace {

// The template parameter hides the enumeration of the same name, hence the qualified
// srcbeam::Calculation.
template <typename Calculation>
void Record(Calculation calculation, srcbeam::Calculation which, TBeamState& state, const InputSource& inputs,
            ResultSink& results, std::optional<RunRecord>& slot, RecordDetail detail)
{
    // The record is built in the slot, not locally, so it survives when the calculation throws.
    // Emplacing destroys the previous record, and pointers or references into it dangle from here
    // on.
    RunRecord& record = slot.emplace();
    record.calculation = which;
    RecordingRun run(results, record, detail);
    calculation(state, inputs, run, &run);
}

}  // namespace

// With RecordDetail::Outcome the list stays empty, so false then means "not recorded" rather than
// "not read". WasStored and Took share this limit.
bool RunRecord::WasRead(Input input) const
{
    return std::any_of(reads.begin(), reads.end(), [input](const auto& read) { return read.first == input; });
}

bool RunRecord::WasStored(StateField field) const
{
    return std::any_of(stored.begin(), stored.end(), [field](const auto& value) { return value.first == field; });
}

std::optional<double> RunRecord::Took(Branch branch) const
{
    for (const BranchTaken& taken : branches) {
        if (taken.branch == branch) {
            return taken.value;
        }
    }
    return std::nullopt;
}

std::optional<double> RunRecord::TrialDepth() const
{
    // Either branch carries the trial depth, so whichever one the run took supplies it.
    if (const auto trial = Took(Branch::DepthThroughWeb)) {
        return trial;
    }
    return Took(Branch::NeutralAxisAboveSteel);
}

bool RunRecord::StoppedReading(Input input) const
{
    // An empty stop input compares unequal to every Input, so a stop outside a read gives false.
    // Inputs that are not numbers give false as well.
    return stop && stop->input == input && Describe(input).kind == InputKind::Number;
}

std::optional<double> StoredSpan(const RunRecord* serviceability, const TBeamState& state)
{
    // The loads are read first: a run that stopped reading stopped before the
    // span was stored, or while storing it.
    if (serviceability == nullptr || (serviceability->stop && serviceability->stop->input)) {
        return std::nullopt;
    }
    // The value comes from the live state, not from the record, so the state must still be the one
    // this run worked on.
    return state.Span;
}

// Recorded before it is passed on, so the record has the result even if the receiving sink throws.
void RecordingRun::Publish(Result result, std::string_view text, std::optional<double> number)
{
    record_.results.Publish(result, text, number);
    results_.Publish(result, text, number);
}

void RecordingRun::Read(Input input, std::string_view text)
{
    if (detail_ == RecordDetail::Steps) {
        record_.reads.emplace_back(input, text);
    }
}

void RecordingRun::Stored(StateField field, double value)
{
    if (detail_ == RecordDetail::Steps) {
        record_.stored.emplace_back(field, value);
    }
}

void RecordingRun::Took(const BranchTaken& branch)
{
    if (detail_ == RecordDetail::Steps) {
        record_.branches.push_back(branch);
    }
}

// Kept at either level of detail, since Outcome and Stopped depend on it.
void RecordingRun::Stopped(const StopPoint& stop, std::string_view message)
{
    record_.stop = stop;
    record_.error = ErrorBoxText(message);
    record_.error_input = stop.input;
}

void RecordCapacity(TBeamState& state, const InputSource& inputs, ResultSink& results, std::optional<RunRecord>& slot,
                    RecordDetail detail)
{
    Record(CalculateCapacity, Calculation::Capacity, state, inputs, results, slot, detail);
}

void RecordServiceability(TBeamState& state, const InputSource& inputs, ResultSink& results,
                          std::optional<RunRecord>& slot, RecordDetail detail)
{
    Record(CalculateServiceability, Calculation::Serviceability, state, inputs, results, slot, detail);
}

BeamOutcome BeamRuns::Outcome() const
{
    BeamOutcome outcome;
    // Capacity goes first and serviceability second, so that a result written by both ends up as
    // ResultText reports it. Swapping them would break that agreement.
    for (const std::optional<RunRecord>* run : {&capacity, &serviceability}) {
        if (!*run) {
            continue;
        }
        for (const ResultInfo& info : ResultTable) {
            if (const auto& text = (*run)->results.Text(info.result)) {
                outcome.results.Publish(info.result, *text, (*run)->results.Number(info.result));
            }
        }
    }
    if (const RunRecord* stopped = Stopped()) {
        outcome.error = stopped->error;
        outcome.error_input = stopped->error_input;
    }
    return outcome;
}

const std::optional<std::string>& BeamRuns::ResultText(Result result) const
{
    if (serviceability && serviceability->results.Text(result)) {
        return serviceability->results.Text(result);
    }
    if (capacity) {
        return capacity->results.Text(result);
    }
    // A reference is returned, so the empty answer needs an object that outlives the call.
    static const std::optional<std::string> none;
    return none;
}

std::optional<double> BeamRuns::ResultNumber(Result result) const
{
    // The choice depends on the text, not on the number. A serviceability result published without
    // a number gives none, instead of pairing its text with the capacity run's number.
    if (serviceability && serviceability->results.Text(result)) {
        return serviceability->results.Number(result);
    }
    if (capacity) {
        return capacity->results.Number(result);
    }
    return std::nullopt;
}

// The pointer leads into this object's own slot and is valid only until that run is recorded again
// or the object goes away.
const RunRecord* BeamRuns::Stopped() const
{
    if (serviceability && serviceability->stop) {
        return &*serviceability;
    }
    if (capacity && capacity->stop) {
        return &*capacity;
    }
    return nullptr;
}

}  // namespace srcbeam
