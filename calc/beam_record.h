#pragma once
// The one record of a beam: the case it was given, why it could not run if
// it could not, the beam state and the record of each calculation run on it,
// and the design checks. The runner makes it; every output (text lines, CSV,
// JSON, the calculation sheet, the study table, the windows) only formats it.

#include <optional>

#include "calc/beam_case.h"
#include "calc/beam_state.h"
#include "calc/cover_placement.h"
#include "calc/design_checks.h"
#include "calc/recorded_run.h"

namespace srcbeam {

// Whether the runner evaluates the design checks. An output that shows no
// check skips them and the record's report stays empty.
enum class CheckDetail { Evaluated, Skipped };

struct BeamRecord {
    BeamCase beam;
    std::optional<Problem> problem;  // the case did not run
    CoverPlacement covers;           // as and as' the runner placed in the case
    TBeamState state;
    BeamRuns runs;
    std::optional<CheckSettings> settings;  // when the check texts could be read
    CheckReport checks;

    // The serviceability run follows the capacity run when a load is given.
    [[nodiscard]] bool ServiceabilityRequested() const { return beam.inputs.HasLoad(); }
    [[nodiscard]] BeamOutcome Outcome() const { return runs.Outcome(); }
};

// Validates the case and, when it can run, places the covers not given
// (PlaceCovers), runs the capacity calculation and,
// when a load is given and the capacity run did not fail, the serviceability
// calculation, on a fresh beam state; then evaluates the checks.
[[nodiscard]] BeamRecord RunCase(BeamCase beam, RecordDetail detail = RecordDetail::Steps,
                                 CheckDetail checks = CheckDetail::Evaluated);

// The same for the case a record holds already, run where it is (a reader
// that fills the record's case moves no text); the record is otherwise as
// BeamRecord{} leaves it.
void RunCaseInPlace(BeamRecord& record, RecordDetail detail, CheckDetail checks);

// The same for a case whose check texts were read already (a sweep reads
// them once for all its points).
[[nodiscard]] BeamRecord RunValidatedCase(BeamCase beam, const CheckSettings& settings,
                                          RecordDetail detail = RecordDetail::Steps,
                                          CheckDetail checks = CheckDetail::Evaluated);

// The same for the case a record holds already, run where it is: a sweep
// point or a design candidate is filled into the record it is run in.
void RunValidatedCaseInPlace(BeamRecord& record, const CheckSettings& settings, RecordDetail detail,
                             CheckDetail checks);

// A record of a row that never became a case.
[[nodiscard]] BeamRecord RecordProblem(Problem problem);

// The checks of the runs on the state, with the settings given.
[[nodiscard]] CheckReport CheckRuns(const CheckSettings& settings, const BeamRuns& runs, bool serviceability_requested,
                                    const TBeamState& state);

}  // namespace srcbeam
