#pragma once
// The record of one calculation run, told by the calculation itself through
// its observer: the input texts it read, in order, every value it stored,
// the branches it took, the results it published and where it stopped.
// Every output describes a run from this record and the beam state, without
// calculating anything again or reading it back from texts.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calc/beam_run.h"
#include "calc/calculation_observer.h"

namespace srcbeam {

// How much of a run is kept: the outcome alone (results and stop), or every
// read, store and branch as well, which the calculation sheet needs.
enum class RecordDetail { Outcome, Steps };

struct RunRecord {
    Calculation calculation = Calculation::Capacity;
    // Every text the calculation asked for; when a conversion failed, the
    // failing text is the last one.
    std::vector<std::pair<Input, std::string>> reads;
    // Every value stored in the beam state, in the order stored.
    std::vector<std::pair<StateField, double>> stored;
    std::vector<BranchTaken> branches;
    ResultRecord results;
    std::optional<StopPoint> stop;
    std::optional<std::string> error;  // as the error box shows it
    std::optional<Input> error_input;  // the input being read when it failed

    [[nodiscard]] bool WasRead(Input input) const;
    [[nodiscard]] bool WasStored(StateField field) const;
    // The value the branch came with, when the run took it.
    [[nodiscard]] std::optional<double> Took(Branch branch) const;
    // The trial compression depth, which the final depth replaces in the
    // beam state; known when the run reached the neutral-axis test.
    [[nodiscard]] std::optional<double> TrialDepth() const;
    // Whether the run stopped while converting this input's text.
    [[nodiscard]] bool StoppedReading(Input input) const;
};

// Passes the calculation's results through and keeps its record.
class RecordingRun final : public ResultSink, public CalculationObserver {
public:
    RecordingRun(ResultSink& results, RunRecord& record, RecordDetail detail)
        : results_(results), record_(record), detail_(detail)
    {
    }

    void Publish(Result result, std::string_view text, std::optional<double> number) override;
    void Read(Input input, std::string_view text) override;
    void Stored(StateField field, double value) override;
    void Took(const BranchTaken& branch) override;
    void Stopped(const StopPoint& stop, std::string_view message) override;

private:
    ResultSink& results_;
    RunRecord& record_;
    RecordDetail detail_;
};

// The span l0 (mm) the serviceability run stored, when it got past reading
// its loads.
[[nodiscard]] std::optional<double> StoredSpan(const RunRecord* serviceability, const TBeamState& state);

// Runs a calculation with a RecordingRun into a new record made in the slot,
// replacing the one it held; a calculation error is recorded and raised
// again, so the caller handles it as before.
void RecordCapacity(TBeamState& state, const InputSource& inputs, ResultSink& results, std::optional<RunRecord>& slot,
                    RecordDetail detail = RecordDetail::Steps);
void RecordServiceability(TBeamState& state, const InputSource& inputs, ResultSink& results,
                          std::optional<RunRecord>& slot, RecordDetail detail = RecordDetail::Steps);

// The runs the windows made on the beam state: the last capacity run and the
// serviceability run made on its section since, if any.
struct BeamRuns {
    std::optional<RunRecord> capacity;
    std::optional<RunRecord> serviceability;

    // Both runs' results, and the error and input of the run that stopped.
    [[nodiscard]] BeamOutcome Outcome() const;
    // The text Outcome() would hold for the result, without copying every
    // result: the serviceability run's when it wrote one, else the
    // capacity run's.
    [[nodiscard]] const std::optional<std::string>& ResultText(Result result) const;
    // The number that goes with that text.
    [[nodiscard]] std::optional<double> ResultNumber(Result result) const;
    // The run that stopped, if one did.
    [[nodiscard]] const RunRecord* Stopped() const;
};

}  // namespace srcbeam
