/*
 * Turns bad check texts into usage errors, has a finished run evaluated, and looks up ratios in
 * the resulting report.
 */
#include "cli/beam_checks.h"

#include "cli/exit_status.h"

namespace srcbeam::cli {

CheckSettings ReadChecksForCommand(const CheckTexts& texts)
{
    try {
        return ReadCheckSettings(texts);
    } catch (const CheckInputError& error) {
        throw UsageError(error.what());
    }
}

// The span is read from state, so state must still hold the run that gave outcome.
CheckReport CheckBeam(const CheckSettings& settings, const InputTexts& inputs, const BeamOutcome& outcome,
                      const TBeamState& state)
{
    // RunBeam runs the serviceability calculation exactly when a load is given.
    return EvaluateChecks(settings, {outcome, inputs.HasLoad(), state.Span});
}

std::string RatioText(const CheckReport& report, Check check)
{
    for (const CheckLine& line : report.lines) {
        if (line.check == check && line.ratio) {
            return FormatRatio(*line.ratio);
        }
    }
    // Reached when the check has no line or no ratio.
    return {};
}

}  // namespace srcbeam::cli
