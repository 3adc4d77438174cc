#include "calc/beam_record.h"

#include "calc/errors.h"

namespace srcbeam {
namespace {

class DiscardResults final : public ResultSink {
public:
    void Publish(Result /*result*/, std::string_view /*text*/, std::optional<double> /*number*/) override {}
};

}  // namespace

CheckReport CheckRuns(const CheckSettings& settings, const BeamRuns& runs, bool serviceability_requested,
                      const TBeamState& state)
{
    const BeamOutcome outcome = runs.Outcome();
    const RunRecord* serviceability = runs.serviceability ? &*runs.serviceability : nullptr;
    return EvaluateChecks(settings, {outcome, serviceability_requested, StoredSpan(serviceability, state)});
}

BeamRecord RunCase(BeamCase beam, RecordDetail detail)
{
    Validated validated = ValidateCase(beam);
    if (validated.problem) {
        BeamRecord record = RecordProblem(std::move(*validated.problem));
        record.beam = std::move(beam);
        return record;
    }
    return RunValidatedCase(std::move(beam), *validated.settings, detail);
}

BeamRecord RunValidatedCase(BeamCase beam, const CheckSettings& settings, RecordDetail detail)
{
    BeamRecord record;
    record.beam = std::move(beam);
    record.settings = settings;
    DiscardResults discard;
    try {
        RecordCapacity(record.state, record.beam.inputs, discard, record.runs.capacity.emplace(), detail);
        if (record.ServiceabilityRequested()) {
            RecordServiceability(record.state, record.beam.inputs, discard, record.runs.serviceability.emplace(),
                                 detail);
        }
    } catch (const Exception&) {
        // Recorded with the run it stopped.
    }
    record.checks = CheckRuns(*record.settings, record.runs, record.ServiceabilityRequested(), record.state);
    return record;
}

BeamRecord RecordProblem(Problem problem)
{
    BeamRecord record;
    record.problem = std::move(problem);
    return record;
}

}  // namespace srcbeam
