#include "cli/single_run.h"

#include <ostream>

namespace srcbeam::cli {

int RunSingle(const Invocation& invocation, std::ostream& out, std::ostream& err)
{
    TBeamState state;
    const BeamOutcome outcome = RunBeam(invocation.inputs, state);
    for (const auto& [name, text] : outcome.results) {
        out << name << '=' << text << '\n';
    }
    if (invocation.print_state) {
        for (const std::string& line : DescribeState(state)) {
            out << "state." << line << '\n';
        }
    }
    if (outcome.error) {
        err << *outcome.error << '\n';
        return 1;
    }
    return 0;
}

}  // namespace srcbeam::cli
