#include "cli/single_run.h"

#include <ostream>

#include "calc/recorded_run.h"
#include "cli/beam_checks.h"
#include "cli/checked_output.h"
#include "cli/message_text.h"
#include "cli/sheet_output.h"
#include "cli/state_lines.h"

namespace srcbeam::cli {

ExitStatus RunSingle(const Invocation& invocation, std::ostream& out, std::ostream& err)
{
    const CheckSettings settings = ReadChecksForCommand(invocation.checks);
    if (invocation.sheet_path) {
        CheckSheetPath(*invocation.sheet_path);
    }
    TBeamState state;
    const RecordedBeam beam = RunBeamRecorded(invocation.inputs, state);
    const BeamOutcome outcome = beam.Outcome();
    std::string lines;
    for (const ResultInfo& info : ResultTable) {
        if (const auto& text = outcome.results.Text(info.result)) {
            lines += std::string(info.key) + '=' + EscapeControls(*text) + '\n';
        }
    }
    if (invocation.check) {
        const CheckReport report = CheckBeam(settings, invocation.inputs, outcome, state);
        for (const CheckLine& line : report.lines) {
            lines += std::string(Describe(line.check).key) + '=' + RatioText(report, line.check) + '\n';
        }
        lines += "verdict=" + report.VerdictLine() + '\n';
    }
    if (invocation.print_state) {
        for (const std::string& line : DescribeState(state)) {
            lines += "state." + EscapeControls(line) + '\n';
        }
    }
    WriteChecked(out, lines);
    FlushChecked(out);
    if (outcome.error) {
        // The first line is the error box text; the second names the input
        // the calculation was reading, when it was reading one.
        std::string message = *outcome.error;
        if (outcome.error_input) {
            message = ReadableError(message, invocation.inputs.Text(*outcome.error_input));
        }
        err << EscapeControls(message) << '\n';
        if (outcome.error_input) {
            err << "in: " << Describe(*outcome.error_input).key << '\n';
        }
    }
    if (invocation.sheet_path) {
        WriteSheet(*invocation.sheet_path, {settings, TitleOf(invocation.title), beam, state});
    }
    return outcome.error ? ExitStatus::BeamFailed : ExitStatus::Success;
}

}  // namespace srcbeam::cli
