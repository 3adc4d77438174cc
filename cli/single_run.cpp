#include "cli/single_run.h"

#include <ostream>

#include "calc/beam_run.h"
#include "cli/checked_output.h"
#include "cli/message_text.h"
#include "cli/state_lines.h"

namespace srcbeam::cli {

ExitStatus RunSingle(const Invocation& invocation, std::ostream& out, std::ostream& err)
{
    TBeamState state;
    const BeamOutcome outcome = RunBeam(invocation.inputs, state);
    std::string lines;
    for (const ResultInfo& info : ResultTable) {
        if (const auto& text = outcome.results.Text(info.result)) {
            lines += std::string(info.key) + '=' + EscapeControls(*text) + '\n';
        }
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
        return ExitStatus::BeamFailed;
    }
    return ExitStatus::Success;
}

}  // namespace srcbeam::cli
