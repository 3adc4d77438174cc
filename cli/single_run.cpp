#include "cli/single_run.h"

#include <ostream>

#include "calc/recorded_run.h"
#include "cli/beam_checks.h"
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
    for (const ResultInfo& info : ResultTable) {
        if (const auto& text = outcome.results.Text(info.result)) {
            out << info.key << '=' << *text << '\n';
        }
    }
    if (invocation.check) {
        const CheckReport report = CheckBeam(settings, invocation.inputs, outcome, state);
        for (const CheckLine& line : report.lines) {
            out << Describe(line.check).key << '=' << RatioText(report, line.check) << '\n';
        }
        out << "verdict=" << report.VerdictLine() << '\n';
    }
    if (invocation.print_state) {
        for (const std::string& line : DescribeState(state)) {
            out << "state." << line << '\n';
        }
    }
    if (outcome.error) {
        err << *outcome.error << '\n';
    }
    if (invocation.sheet_path) {
        out.flush();
        WriteSheet(*invocation.sheet_path, {settings, TitleOf(invocation.title), beam, state});
    }
    return outcome.error ? ExitStatus::BeamFailed : ExitStatus::Success;
}

}  // namespace srcbeam::cli
