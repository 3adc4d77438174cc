/*
 * Runs a beam case and gathers its settings, covers, state, run records and checks in one
 * BeamRecord. RunCase and RunCaseInPlace validate first and store a problem instead of running,
 * while RunValidatedCase takes its settings as given; these paths meet in RunValidatedCaseInPlace.
 * There capacity comes before serviceability on the same state, and CheckRuns reads what both left
 * behind.
 */
#include "calc/beam_record.h"

#include "calc/errors.h"

namespace srcbeam {
namespace {

// The calculation needs a sink to publish to, but here the outcome is read from the state and the
// run records, so the published texts are dropped.
class DiscardResults final : public ResultSink {
public:
    void Publish(Result /*result*/, std::string_view /*text*/, std::optional<double> /*number*/) override {}
};

}  // namespace

// A case moved is some thirty texts moved: the case stays where the record
// holds it.
void RunValidatedCaseInPlace(BeamRecord& record, const CheckSettings& settings, RecordDetail detail, CheckDetail checks)
{
    record.settings = settings;
    record.covers = PlaceCovers(record.beam.inputs);
    DiscardResults discard;
    const bool serviceability = record.ServiceabilityRequested();
    try {
        // Both runs share one try block, so an Exception from capacity also skips serviceability.
        RecordCapacity(record.state, record.beam.inputs, discard, record.runs.capacity, detail);
        if (serviceability) {
            RecordServiceability(record.state, record.beam.inputs, discard, record.runs.serviceability, detail);
        }
    } catch (const Exception&) {
        // Recorded with the run it stopped.
    }
    // This is reached after a stopped run too, so the checks work from whatever was recorded.
    if (checks == CheckDetail::Evaluated) {
        record.checks = CheckRuns(settings, record.runs, serviceability, record.state);
    }
}

CheckReport CheckRuns(const CheckSettings& settings, const BeamRuns& runs, bool serviceability_requested,
                      const TBeamState& state)
{
    const BeamOutcome outcome = runs.Outcome();
    // A run that was not recorded is passed on as a null pointer.
    const RunRecord* serviceability = runs.serviceability ? &*runs.serviceability : nullptr;
    const RunRecord* capacity = runs.capacity ? &*runs.capacity : nullptr;
    return EvaluateChecks(settings, {outcome, serviceability_requested, StoredSpan(serviceability, state),
                                     SectionMisfitOf(state, capacity)});
}

BeamRecord RunCase(BeamCase beam, RecordDetail detail, CheckDetail checks)
{
    BeamRecord record;
    record.beam = std::move(beam);
    RunCaseInPlace(record, detail, checks);
    return record;
}

void RunCaseInPlace(BeamRecord& record, RecordDetail detail, CheckDetail checks)
{
    Validated validated = ValidateCase(record.beam);
    if (validated.problem) {
        record.problem = std::move(validated.problem);
    } else {
        // The settings can be dereferenced because ValidateCase fills them whenever it reports no
        // problem.
        RunValidatedCaseInPlace(record, *validated.settings, detail, checks);
    }
}

BeamRecord RunValidatedCase(BeamCase beam, const CheckSettings& settings, RecordDetail detail, CheckDetail checks)
{
    BeamRecord record;
    record.beam = std::move(beam);
    RunValidatedCaseInPlace(record, settings, detail, checks);
    return record;
}

BeamRecord RecordProblem(Problem problem)
{
    BeamRecord record;
    record.problem = std::move(problem);
    return record;
}

}  // namespace srcbeam
