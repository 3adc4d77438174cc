#include <iostream>
#include <string_view>
#include <vector>

#include "calc/decimal_separator.h"
#include "calc/fpu_environment.h"
#include "cli/batch_run.h"
#include "cli/beam_checks.h"
#include "cli/beam_file_options.h"
#include "cli/command_line.h"
#include "cli/exit_status.h"
#include "cli/json_run.h"
#include "cli/single_run.h"
#include "cli/system_locale.h"

namespace {

using srcbeam::cli::ExitStatus;

ExitStatus Run(int argc, char* argv[])
{
    using namespace srcbeam;
    ResetFloatingPointEnvironment();
    // Only the C++ streams write; unsynchronised they buffer a whole batch.
    std::ios::sync_with_stdio(false);

    const std::vector<std::string_view> args(argv + 1, argv + argc);
    cli::Invocation invocation = cli::ParseCommandLine(args);
    if (invocation.help) {
        std::cout << cli::HelpText();
        return ExitStatus::Success;
    }
    SetDecimalSeparator(invocation.decimal_separator.value_or(cli::SystemDecimalSeparator()));
    if (invocation.csv_path) {
        if (invocation.json) {
            return cli::RunBatchJson(*invocation.csv_path, invocation.print_state, std::cout);
        }
        const cli::BatchOptions options = cli::BatchOptionsOf(invocation);
        // Default check texts are read once, so a bad one is a usage error.
        (void)cli::ReadChecksForCommand(invocation.checks);
        return cli::RunBatch(*invocation.csv_path, std::cout, options);
    }
    if (invocation.input_path) {
        cli::TakeInputsFromBeamFile(invocation);
    }
    if (invocation.save_path) {
        cli::SaveBeamFile(invocation);
    }
    return invocation.json ? cli::RunSingleJson(invocation, std::cout, std::cerr)
                           : cli::RunSingle(invocation, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char* argv[])
{
    // Calculation errors are results; a command error ends the command with
    // its message, and anything else (out of memory) with its description.
    ExitStatus status = ExitStatus::BeamFailed;
    try {
        status = Run(argc, argv);
    } catch (const srcbeam::cli::CommandError& error) {
        std::cout.flush();
        std::cerr << "srcbeam-calc: " << error.what();
        if (error.Status() == ExitStatus::Usage) {
            std::cerr << " (see --help)";
        }
        std::cerr << '\n';
        status = error.Status();
    } catch (const std::exception& error) {
        std::cerr << "srcbeam-calc: " << error.what() << '\n';
        status = ExitStatus::BeamFailed;
    }
    return static_cast<int>(status);
}
