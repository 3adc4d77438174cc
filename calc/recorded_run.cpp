#include "calc/recorded_run.h"

#include "calc/capacity.h"
#include "calc/errors.h"
#include "calc/serviceability.h"

namespace srcbeam {
namespace {

class DiscardResults final : public ResultSink {
public:
    void Publish(Result, std::string_view, std::optional<double>) override {}
};

// The recorded texts again, with as' replaced.
class Replay final : public InputSource {
public:
    explicit Replay(const RunRecord& record) : record_(record) {}

    [[nodiscard]] std::string Text(Input input) const override
    {
        if (input == Input::CompressionFlangeCover) {
            return "1e300";
        }
        for (const auto& [read, text] : record_.reads) {
            if (read == input) {
                return text;
            }
        }
        return {};
    }
    [[nodiscard]] std::int32_t ConcreteGradePosition() const override { return record_.concrete_position; }

private:
    const RunRecord& record_;
};

std::optional<double> TrialDepth(const RunRecord& record)
{
    TBeamState scratch;
    DiscardResults discard;
    try {
        CalculateCapacity(scratch, Replay(record), discard);
    } catch (const Exception&) {
        return std::nullopt;
    }
    return scratch.NeutralAxisDepth;
}

template <typename Calculation>
void Record(Calculation calculation, TBeamState& state, const InputSource& inputs, ResultSink& results,
            RunRecord& record)
{
    record = {};
    RecordingRun run(inputs, results, record);
    try {
        calculation(state, run, run);
    } catch (const Exception& error) {
        record.error = ErrorBoxText(error.Message());
        throw;
    }
}

}  // namespace

std::string RecordingRun::Text(Input input) const
{
    std::string text = inputs_.Text(input);
    record_.reads.emplace_back(input, text);
    return text;
}

std::int32_t RecordingRun::ConcreteGradePosition() const
{
    record_.concrete_position = inputs_.ConcreteGradePosition();
    return record_.concrete_position;
}

void RecordingRun::Publish(Result result, std::string_view text, std::optional<double> number)
{
    record_.results.Publish(result, text, number);
    results_.Publish(result, text, number);
}

void RecordCapacity(TBeamState& state, const InputSource& inputs, ResultSink& results, RunRecord& record)
{
    Record(CalculateCapacity, state, inputs, results, record);
    if (record.results.Number(Result::Bending)) {
        record.trial_depth = TrialDepth(record);
    }
}

void RecordServiceability(TBeamState& state, const InputSource& inputs, ResultSink& results, RunRecord& record)
{
    Record(CalculateServiceability, state, inputs, results, record);
}

BeamOutcome RecordedBeam::Outcome() const
{
    BeamOutcome outcome;
    outcome.results = capacity.results;
    outcome.error = capacity.error;
    if (serviceability) {
        for (const ResultInfo& info : ResultTable) {
            if (const auto& text = serviceability->results.Text(info.result)) {
                outcome.results.Publish(info.result, *text, serviceability->results.Number(info.result));
            }
        }
        outcome.error = serviceability->error;
    }
    return outcome;
}

RecordedBeam RunBeamRecorded(const InputTexts& inputs, TBeamState& state)
{
    RecordedBeam beam;
    DiscardResults discard;
    try {
        RecordCapacity(state, inputs, discard, beam.capacity);
        if (inputs.HasLoad()) {
            beam.serviceability.emplace();
            RecordServiceability(state, inputs, discard, *beam.serviceability);
        }
    } catch (const Exception&) {
        // Recorded with the run it stopped.
    }
    return beam;
}

}  // namespace srcbeam
