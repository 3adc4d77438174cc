#include "cli/single_run.h"

#include <ostream>

#include "calc/beam_run.h"
#include "cli/state_lines.h"

namespace srcbeam::cli {

ExitStatus RunSingle(const Invocation& invocation, std::ostream& out, std::ostream& err)
{
    TBeamState state;
    const BeamOutcome outcome = RunBeam(invocation.inputs, state);
    for (const ResultInfo& info : ResultTable) {
        if (const auto& text = outcome.results.Text(info.result)) {
            out << info.key << '=' << *text << '\n';
        }
    }
    if (invocation.print_state) {
        for (const std::string& line : DescribeState(state)) {
            out << "state." << line << '\n';
        }
    }
    if (outcome.error) {
        err << *outcome.error << '\n';
        return ExitStatus::BeamFailed;
    }
    return ExitStatus::Success;
}

}  // namespace srcbeam::cli
