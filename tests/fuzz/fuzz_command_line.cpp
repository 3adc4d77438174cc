// The single-run command line: NUL-separated arguments are parsed and, when
// they form an invocation, run; the run ends with an exit status of a beam
// run, the beam state it leaves holds finite numbers only, every output line
// is one NAME=TEXT line no input could have forged, and the error is at most
// two lines.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "calc/beam_record.h"
#include "calc/beam_run.h"
#include "calc/design_checks.h"
#include "cli/command_line.h"
#include "cli/exit_status.h"
#include "cli/section_key.h"
#include "cli/single_run.h"

namespace {

bool AllFinite(const srcbeam::TBeamState& state)
{
    for (const srcbeam::BeamStateField& field : srcbeam::BeamStateFields()) {
        if (const auto* member = std::get_if<double srcbeam::TBeamState::*>(&field.member)) {
            if (!std::isfinite(state.**member)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace srcbeam;
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> args;
    std::size_t start = 0;
    while (start <= input.size()) {
        const std::size_t end = std::min(input.find('\0', start), input.size());
        args.emplace_back(input.data() + start, end - start);
        start = end + 1;
    }
    cli::Invocation invocation;
    try {
        invocation = cli::ParseCommandLine(args);
    } catch (const cli::CommandError& error) {
        if (error.Status() != cli::ExitStatus::Usage) {
            std::abort();
        }
        return 0;
    } catch (const ProblemError& error) {
        // A KEY=TEXT argument read from the command line names no file.
        if (!error.problem().file.empty()) {
            std::abort();
        }
        return 0;
    }
    // Only single runs that write nothing but their output: no files read or
    // written, no batch, no study, no design search (whose section texts are
    // lists, read by the search).
    if (invocation.csv_path || invocation.help || invocation.version || invocation.json || invocation.sheet_path ||
        invocation.input_path || invocation.save_path || invocation.sweep || invocation.plot_path ||
        invocation.design) {
        return 0;
    }
    // A section was checked with the command line; it becomes hs, bs, tw, tf.
    cli::ExpandSectionKey(invocation);
    BeamCase beam;
    beam.inputs = invocation.beam.inputs;
    if (!AllFinite(RunCase(beam).state)) {
        std::abort();
    }
    std::ostringstream out;
    std::ostringstream err;
    cli::ExitStatus status = cli::ExitStatus::Success;
    try {
        status = cli::RunSingle(invocation, out, err);
    } catch (const ProblemError& error) {
        // A check text that cannot be read is found before the run.
        if (!error.problem().file.empty() || !out.str().empty()) {
            std::abort();
        }
        return 0;
    }
    if (status != cli::ExitStatus::Success && status != cli::ExitStatus::BeamFailed) {
        std::abort();
    }
    std::istringstream lines(out.str());
    std::size_t state_lines = 0;
    for (std::string line; std::getline(lines, line);) {
        const std::string name = line.substr(0, line.find('='));
        if (name.starts_with("state.")) {
            ++state_lines;
        } else if (!(FindResult(name) || FindCheck(name) || name == "verdict") || state_lines != 0) {
            std::abort();
        }
    }
    if (state_lines != (invocation.print_state ? BeamStateFields().size() : 0)) {
        std::abort();
    }
    const std::string error = err.str();
    if (std::count(error.begin(), error.end(), '\n') > 2 || (status == cli::ExitStatus::BeamFailed) == error.empty()) {
        std::abort();
    }
    return 0;
}
