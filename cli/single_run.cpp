#include "cli/single_run.h"

#include <ostream>

#include "calc/beam_record.h"
#include "cli/checked_output.h"
#include "cli/message_text.h"
#include "cli/record_text.h"
#include "cli/sheet_output.h"
#include "cli/state_lines.h"

namespace srcbeam::cli {

ExitStatus RunSingle(const Invocation& invocation, std::ostream& out, std::ostream& err)
{
    // A check text that cannot be used ends the command before anything is
    // calculated, as does a sheet name of no known format.
    if (auto problem = ValidateCase(invocation.beam).problem) {
        throw ProblemError(std::move(*problem));
    }
    if (invocation.sheet_path) {
        CheckSheetPath(*invocation.sheet_path);
    }
    const BeamRecord record =
        RunCase(invocation.beam, invocation.sheet_path ? RecordDetail::Steps : RecordDetail::Outcome);
    const BeamOutcome outcome = record.Outcome();
    std::string lines;
    for (const ResultInfo& info : ResultTable) {
        if (const auto& text = outcome.results.Text(info.result)) {
            lines += std::string(info.key) + '=' + EscapeControls(*text) + '\n';
        }
    }
    if (invocation.check) {
        for (const CheckLine& line : record.checks.lines) {
            lines += std::string(Describe(line.check).key) + '=' + RatioText(record.checks, line.check) + '\n';
        }
        lines += "verdict=" + record.checks.VerdictLine() + '\n';
    }
    if (invocation.print_state) {
        for (const std::string& line : DescribeState(record.state)) {
            lines += "state." + EscapeControls(line) + '\n';
        }
    }
    WriteChecked(out, lines);
    FlushChecked(out);
    if (const auto error = ErrorText(record)) {
        // The first line is the error box text; the second names the input
        // the calculation was reading, when it was reading one.
        err << EscapeControls(*error) << '\n';
        if (const std::string_view key = ErrorKey(record); !key.empty()) {
            err << "in: " << key << '\n';
        }
    }
    if (invocation.sheet_path) {
        WriteSheet(*invocation.sheet_path, record);
    }
    return record.runs.Stopped() != nullptr ? ExitStatus::BeamFailed : ExitStatus::Success;
}

}  // namespace srcbeam::cli
