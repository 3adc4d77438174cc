#pragma once
// A calculation run as seen through its interfaces: which input texts it
// read, in order, which results it published and the error that stopped it.
// The calculation sheet describes a run from this record and the beam state,
// without calculating anything again.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calc/beam_run.h"

namespace srcbeam {

struct RunRecord {
    // Every text the calculation asked for; when a conversion failed, the
    // failing text is the last one.
    std::vector<std::pair<Input, std::string>> reads;
    ResultRecord results;
    std::optional<std::string> error;  // as the error box shows it
    std::int32_t concrete_position = -1;
    // The capacity run's trial compression depth, which the final depth
    // replaces in the beam state; known when the run went past the test.
    std::optional<double> trial_depth;
};

// Passes the calculation's reads and results through, keeping a record.
class RecordingRun final : public InputSource, public ResultSink {
public:
    RecordingRun(const InputSource& inputs, ResultSink& results, RunRecord& record)
        : inputs_(inputs), results_(results), record_(record)
    {
    }

    [[nodiscard]] std::string Text(Input input) const override;
    [[nodiscard]] std::int32_t ConcreteGradePosition() const override;
    void Publish(Result result, std::string_view text, std::optional<double> number) override;

private:
    const InputSource& inputs_;
    ResultSink& results_;
    RunRecord& record_;
};

// Runs a calculation through a RecordingRun; a calculation error is recorded
// and raised again, so the caller handles it as before. After a capacity run
// that went past the neutral-axis test, the calculation runs once more on a
// scratch state with the same inputs and as' so large that it stops at the
// test, which leaves the trial depth there: the very value the run computed,
// taken from the calculation itself.
void RecordCapacity(TBeamState& state, const InputSource& inputs, ResultSink& results, RunRecord& record);
void RecordServiceability(TBeamState& state, const InputSource& inputs, ResultSink& results, RunRecord& record);

// The runs the windows made on the beam state: the last capacity run and the
// serviceability run made on its section since, if any.
struct BeamRuns {
    std::optional<RunRecord> capacity;
    std::optional<RunRecord> serviceability;
};

// RunBeam with both runs recorded.
struct RecordedBeam {
    RunRecord capacity;
    std::optional<RunRecord> serviceability;  // when a load was given and the capacity run did not fail

    [[nodiscard]] BeamOutcome Outcome() const;
};

[[nodiscard]] RecordedBeam RunBeamRecorded(const InputTexts& inputs, TBeamState& state);

}  // namespace srcbeam
